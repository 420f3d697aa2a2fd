# Cross build for 64-bit Windows with Debian's mingw-w64 (POSIX thread
# model); programs run under wine when they are tested. Used with
# -DKAVEL_CLASSIFIER_ONLY=ON: the classification library and classify-demo.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KAVEL_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KAVEL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KAVEL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KAVEL_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KAVEL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's wine64 package installs the loader outside PATH.
find_program(KAVEL_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine)
if(KAVEL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KAVEL_WINE})
endif()
