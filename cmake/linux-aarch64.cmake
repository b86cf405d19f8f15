# Cross-builds for 64-bit ARM (64-bit Raspberry Pi OS, ARM servers) with Debian's
# g++-aarch64-linux-gnu; used by the `aarch64` preset.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(KESTRUM_CROSS_TRIPLE aarch64-linux-gnu)
set(KESTRUM_DEBIAN_ARCH arm64)
set(KESTRUM_QEMU_ARCH aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
