# Cross-builds for 32-bit ARM with hardware floating point (older Raspberry Pi OS) with
# Debian's g++-arm-linux-gnueabihf; used by the `armhf` preset.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(KESTRUM_CROSS_TRIPLE arm-linux-gnueabihf)
set(KESTRUM_DEBIAN_ARCH armhf)
set(KESTRUM_QEMU_ARCH arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
