# Cross-builds for 64-bit IBM Z with Debian's g++-s390x-linux-gnu; used by the `s390x` preset.
# Big-endian: it keeps the byte-order assumptions honest.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(KESTRUM_CROSS_TRIPLE s390x-linux-gnu)
set(KESTRUM_DEBIAN_ARCH s390x)
set(KESTRUM_QEMU_ARCH s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
