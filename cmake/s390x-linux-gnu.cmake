# IBM Z Linux, big-endian (Debian: g++-s390x-linux-gnu, qemu-user).
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(TRICOUNT_TRIPLET s390x-linux-gnu)
set(TRICOUNT_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
