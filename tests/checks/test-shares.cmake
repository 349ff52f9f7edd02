# Fails when a test function of a program that runs in shares is named by no share, or by
# more than one: it would never run, or run twice.
#   cmake -DPROGRAM=<test program> -DNAMED=<function;...> -P test-shares.cmake
cmake_minimum_required(VERSION 3.22)

execute_process(COMMAND ${PROGRAM} -functions
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} -functions failed (${status}):\n${errors}")
endif()
# One "name()" a line; Qt Test's own initTestCase and cleanupTestCase are not listed.
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" functions "${listing}")
list(TRANSFORM functions REPLACE "\\(\\)$" "")
if(NOT functions)
  message(FATAL_ERROR "${PROGRAM} -functions listed nothing:\n${listing}")
endif()

set(unnamed "")
foreach(function IN LISTS functions)
  list(FIND NAMED ${function} at)
  if(at EQUAL -1)
    list(APPEND unnamed ${function})
  endif()
endforeach()
set(unknown "")
set(twice "")
set(seen "")
foreach(function IN LISTS NAMED)
  if(NOT function IN_LIST functions)
    list(APPEND unknown ${function})
  endif()
  if(function IN_LIST seen)
    list(APPEND twice ${function})
  endif()
  list(APPEND seen ${function})
endforeach()
if(unnamed OR unknown OR twice)
  message(FATAL_ERROR "The shares of ${PROGRAM} (tests/CMakeLists.txt) do not match its functions:"
                      "\n  in no share: ${unnamed}\n  not a function: ${unknown}"
                      "\n  in two shares: ${twice}")
endif()
list(LENGTH functions count)
message(STATUS "${PROGRAM}: each of its ${count} functions runs in one share")
