# Fails when a source includes a header that exists on some platforms only, outside the files
# that are built for those platforms alone. Conditional includes count too: platform code
# belongs in its own files, not behind #ifdef in shared ones.
#   cmake -DSOURCE_DIR=<checkout> -P platform-headers.cmake
cmake_minimum_required(VERSION 3.22)

# For each family: the headers (a regular expression over the included name) and the files
# allowed to include them (a name ending in "/" allows a whole folder).
set(posix_headers "(unistd|fcntl|pthread|dlfcn|poll|termios|pwd|grp|netdb|syslog|dirent|spawn|semaphore|strings|(sys|arpa|netinet)/[a-z0-9_/]+)\\.h")
set(posix_allowed
    src/app/platform/UnixSignals.cpp
    src/radio/CrashStopUnix.cpp
    src/util/RadioLockUnix.cpp
    src/util/RegularFileUnix.cpp
    tests/tst_settingsfile_unix.cpp
    tests/tst_signals.cpp
    tests/tst_specialfiles.cpp
    bench/)
set(windows_headers "(windows|win[a-z0-9_]+|shobjidl(_core)?|shlobj|shellapi|objbase|combaseapi|io|direct|process|tchar|conio|comdef|qt_windows)\\.h")
set(windows_allowed
    src/app/platform/WindowsCloseEvents.cpp
    src/app/platform/WindowsTaskbarProgress.cpp
    src/info/WindowsVersionResource.cpp
    src/radio/CrashStopWindows.cpp
    src/util/RunningMarkWindows.cpp
    src/util/WineTimerWakeWindows.cpp)
set(dbus_headers "QDBus[A-Za-z]*|QtDBus(/[A-Za-z]+)?")
set(dbus_allowed
    src/app/platform/LauncherEntryProgress.h
    src/app/platform/LauncherEntryProgress.cpp
    tests/tst_launcherentry.cpp)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h
     ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tools/*.h
     ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h
     ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h)

set(found "")
foreach(source IN LISTS sources)
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
    string(TOLOWER "${header}" lower)
    foreach(family posix windows dbus)
      # Windows header names are case-blind; the others are not.
      set(name "${header}")
      if(family STREQUAL "windows")
        set(name "${lower}")
      endif()
      if(NOT name MATCHES "^(${${family}_headers})$")
        continue()
      endif()
      set(allowed FALSE)
      foreach(entry IN LISTS ${family}_allowed)
        string(FIND "${source}" "${entry}" at)
        if(source STREQUAL entry OR (entry MATCHES "/$" AND at EQUAL 0))
          set(allowed TRUE)
        endif()
      endforeach()
      if(NOT allowed)
        string(APPEND found "  ${source}: ${family}-only header <${header}>\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(found)
  message(FATAL_ERROR "Platform-only headers outside the platform files:\n${found}"
                      "Move that code into a file built for that platform alone (and list it here).")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources checked")
