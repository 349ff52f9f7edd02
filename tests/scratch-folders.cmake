# Empties the tests' working folders before a run and makes one for each test named, so
# that no test reads what another, or an earlier run, left behind (a settings file, Qt
# Test's results under Wine).
#   cmake -DROOT=<folder> -P scratch-folders.cmake -- <test>...
cmake_minimum_required(VERSION 3.22)

if(NOT IS_ABSOLUTE "${ROOT}")
  message(FATAL_ERROR "scratch-folders.cmake: ROOT must be an absolute folder, not '${ROOT}'")
endif()
file(REMOVE_RECURSE "${ROOT}")
set(named FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(n RANGE ${last})
  if(named)
    file(MAKE_DIRECTORY "${ROOT}/${CMAKE_ARGV${n}}")
  elseif(CMAKE_ARGV${n} STREQUAL "--")
    set(named TRUE)
  endif()
endforeach()
