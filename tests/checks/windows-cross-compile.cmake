# Compiles the Qt-free Windows sources with the MinGW-w64 cross compiler (warnings are
# errors), compiles the generated version resource and the programs' manifests with windres,
# and checks that the committed Windows icon still matches the PNG icons.
#   cmake -DSOURCE_DIR=<checkout> -DVERSION_RC=<build>/src/info/quillmere.rc
#         -DPROGRAM_MANIFEST_RC=<build>/src/info/program-manifest.rc
#         -DSIMULATOR_MANIFEST_RC=<build>/src/info/simulator-manifest.rc
#         -DWORK_DIR=<scratch folder> -P windows-cross-compile.cmake
cmake_minimum_required(VERSION 3.22)

set(sources
    src/app/platform/WindowsCloseEvents.cpp
    src/app/platform/WindowsTaskbarProgress.cpp
    src/info/WindowsVersionResource.cpp
    src/radio/CrashStop.cpp
    src/radio/CrashStopWindows.cpp
    src/util/RunningMarkWindows.cpp)

find_program(cxx x86_64-w64-mingw32-g++)
find_program(windres x86_64-w64-mingw32-windres)
if(NOT cxx OR NOT windres)
  message("MinGW-w64 cross tools not installed (g++-mingw-w64-x86-64, binutils-mingw-w64-x86-64)")
  return()
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed:\n${out}")
  endif()
  message(STATUS "${what}: ok")
endfunction()

# The program's own warnings (CMakeLists.txt), and UNICODE as Qt sets it for Windows targets.
foreach(source IN LISTS sources)
  get_filename_component(name ${source} NAME_WE)
  run("${source}" ${cxx} -std=c++17 -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
      -Wold-style-cast -Wnon-virtual-dtor -Werror -DUNICODE -D_UNICODE
      -I${SOURCE_DIR}/src -c ${SOURCE_DIR}/${source} -o ${WORK_DIR}/${name}.o)
endforeach()

run("windres ${VERSION_RC}" ${windres} -O coff -i ${VERSION_RC} -o ${WORK_DIR}/quillmere_rc.o)
foreach(rc IN ITEMS ${PROGRAM_MANIFEST_RC} ${SIMULATOR_MANIFEST_RC})
  get_filename_component(name ${rc} NAME_WE)
  run("windres ${rc}" ${windres} -O coff -i ${rc} -o ${WORK_DIR}/${name}_rc.o)
endforeach()

run("scripts/windows-icon" bash ${SOURCE_DIR}/scripts/windows-icon ${WORK_DIR}/quillmere.ico)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/quillmere.ico
                        ${SOURCE_DIR}/resources/icons/quillmere.ico RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "resources/icons/quillmere.ico is older than the PNG icons: "
                      "run scripts/windows-icon and commit the result.")
endif()
