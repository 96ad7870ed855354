# Cross-compiling for another Linux target with one of Debian's cross compilers
# (g++-TRIPLET, such as g++-aarch64-linux-gnu), included by the toolchain file of each target
# after it sets TRICOUNT_TRIPLET and TRICOUNT_QEMU. Tests and try_run go through qemu-user,
# which finds the target's shared libraries under /usr/TRIPLET.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${TRICOUNT_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TRICOUNT_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${TRICOUNT_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TRICOUNT_QEMU} -L /usr/${TRICOUNT_TRIPLET})
