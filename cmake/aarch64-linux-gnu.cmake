# 64-bit ARM Linux (Debian: g++-aarch64-linux-gnu, qemu-user).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TRICOUNT_TRIPLET aarch64-linux-gnu)
set(TRICOUNT_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
