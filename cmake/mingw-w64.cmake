# Cross-builds the Windows edition on Debian with mingw-w64:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The posix thread model of the compiler is taken on purpose: the default
# (win32) model of g++ 12 has no std::mutex or std::thread, which
# GoogleTest needs. The programs run here under wine: ctest starts each test
# program through it, with the wine prefix of the build directory. That
# prefix and a running wine server are the make target's to provide
# (mk/windows.mk).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VANTOREL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VANTOREL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VANTOREL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VANTOREL_MINGW}-windres)

# MinGW's own printf family, which follows C99 (%zu, and the rounding of
# %f that glibc has), in place of msvcrt's, which does not.
set(CMAKE_C_FLAGS_INIT -D__USE_MINGW_ANSI_STDIO=1)
set(CMAKE_CXX_FLAGS_INIT -D__USE_MINGW_ANSI_STDIO=1)

# Every program of the build (the test programs too, which wine could not
# start without the compiler's DLLs) has its runtime linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/${VANTOREL_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's wine wrapper warns on every start that the 32-bit wine is
# missing; the 64-bit loader behind it says nothing. Wine reads the Linux
# side's file names in the locale's character set: in UTF-8, whatever the
# caller's locale, so the tests' names beyond ASCII are the names they make.
find_program(VANTOREL_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(VANTOREL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all LC_ALL=C.UTF-8
      ${VANTOREL_WINE})
endif()
