# Shared by the Linux cross toolchains (linux-aarch64.cmake and the others): Debian's cross
# compiler for KESTRUM_CROSS_TRIPLE, and qemu-user to run what it builds on this machine.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${KESTRUM_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${KESTRUM_CROSS_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${KESTRUM_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Linked statically, a program runs under qemu-user as it is, with no target C library to
# point qemu at, also when a test starts it from inside the emulated test program. A release
# build links its archive program statically by itself and leaves the Debian package's
# program linked to the target's C library, as Debian wants it.
if(NOT KESTRUM_RELEASE)
  set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
endif()

find_program(KESTRUM_QEMU NAMES qemu-${KESTRUM_QEMU_ARCH}-static qemu-${KESTRUM_QEMU_ARCH})
if(KESTRUM_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRUM_QEMU})
endif()
