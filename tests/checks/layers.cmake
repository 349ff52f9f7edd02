# Fails when a source includes a header of a layer above its own. The layers, from the
# bottom: util, radio (the link and the radio's language), training (what a run does),
# info (version, About, Help); app on top, the only one with the main window. Keeping the
# arrows pointing down is what lets the core library build, test and fuzz without widgets,
# and keeps run policy out of the radio link.
#   cmake -DSOURCE_DIR=<checkout> -P layers.cmake
cmake_minimum_required(VERSION 3.22)

# Each entry: a folder of sources (the longest that matches counts), then the folders under
# src/ its includes may name. An include that names no folder under src/ (Qt, the standard
# library, a header beside the source in tools/ or tests/) is not looked at.
set(rules
    "src/util/:util"
    "src/radio/:radio,util"
    "src/training/:training,radio,util"
    "src/info/:info,util"
    # The windows' building blocks and the platform code know nothing of the windows that
    # use them; the report window nothing of the main window.
    "src/app/widgets/:app/widgets,training,radio,info,util"
    "src/app/platform/:app/platform,util"
    "src/app/report/:app/report,app/widgets,training,radio,info,util"
    "src/app/:app,training,radio,info,util"
    # The stand-in shares only platform helpers with the program: were it to parse and frame
    # with the program's own radio code, one mistake would pass on both ends of the link.
    "tools/k4sim/:util"
    # They link the core library alone, without widgets; the benchmarks of a whole run
    # measure the window too.
    "bench/:training,radio,info,util"
    "bench/bench_keyedrun.cpp:app,training,radio,info,util"
    "bench/bench_dryrun.cpp:app,training,radio,info,util"
    "bench/bench_pacing.cpp:app,training,radio,info,util"
    "bench/WholeRun.h:app,training,radio,info,util"
    "fuzz/:training,radio,info,util")
# What an include can name, the longest first so app/widgets is not taken for app.
set(folders app/mainwindow app/widgets app/platform app/report app training radio info util)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h
     ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tools/*.h
     ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h
     ${SOURCE_DIR}/fuzz/*.cpp ${SOURCE_DIR}/fuzz/*.h)

set(found "")
set(checked 0)
foreach(source IN LISTS sources)
  # The rule of the longest folder that holds the source.
  set(allowed "")
  set(matched "")
  foreach(rule IN LISTS rules)
    string(REGEX REPLACE ":.*$" "" folder "${rule}")
    string(FIND "${source}" "${folder}" at)
    string(LENGTH "${folder}" length)
    string(LENGTH "${matched}" longest)
    if(at EQUAL 0 AND length GREATER longest)
      set(matched "${folder}")
      string(REGEX REPLACE "^[^:]*:" "" allowed "${rule}")
      string(REPLACE "," ";" allowed "${allowed}")
    endif()
  endforeach()
  if(NOT matched)
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  get_filename_component(source_dir ${SOURCE_DIR}/${source} DIRECTORY)

  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    # Where the header is under src/: named from src/ as the tree does, or beside the source
    # (a name with ".." in it too).
    if(EXISTS ${SOURCE_DIR}/src/${header})
      set(target "${header}")
    else()
      get_filename_component(beside ${source_dir}/${header} ABSOLUTE)
      file(RELATIVE_PATH target ${SOURCE_DIR}/src ${beside})
      if(NOT EXISTS ${beside} OR target MATCHES "^\\.\\./")
        continue()
      endif()
    endif()
    set(layer "")
    foreach(folder IN LISTS folders)
      string(FIND "${target}" "${folder}/" at)
      if(at EQUAL 0)
        set(layer ${folder})
        break()
      endif()
    endforeach()
    if(NOT layer)
      continue()
    endif()
    set(ok FALSE)
    foreach(entry IN LISTS allowed)
      string(FIND "${layer}/" "${entry}/" at)
      if(at EQUAL 0)
        set(ok TRUE)
      endif()
    endforeach()
    if(NOT ok)
      string(REPLACE ";" ", " names "${allowed}")
      string(APPEND found "  ${source}: #include \"${header}\" (${matched} may include ${names})\n")
    endif()
  endforeach()
endforeach()

if(found)
  message(FATAL_ERROR "Includes that point up the layers:\n${found}"
                      "Move the code the lower layer needs down to it, or the including code up.")
endif()
message(STATUS "${checked} sources checked")
