# Cross-builds the terminal edition for 64-bit ARM Linux with Debian's
# g++-aarch64-linux-gnu:
#   cmake -S . -B build-linux-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# The programs run here under qemu-aarch64 (Debian's qemu-user), which finds
# the ARM C library of a dynamic program in the cross compiler's sysroot;
# a static one needs nothing of it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(VANTOREL_CROSS aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${VANTOREL_CROSS}-gcc)
set(CMAKE_CXX_COMPILER ${VANTOREL_CROSS}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${VANTOREL_CROSS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(VANTOREL_QEMU NAMES qemu-aarch64 qemu-aarch64-static NO_CMAKE_FIND_ROOT_PATH)
if(VANTOREL_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VANTOREL_QEMU} -L /usr/${VANTOREL_CROSS})
endif()
