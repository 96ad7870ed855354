# 32-bit x86 Linux with the host compiler's -m32 (Debian: g++-multilib, qemu-user). Tests run
# under qemu-i386, so that they run on kernels without 32-bit support too; set
# CMAKE_CROSSCOMPILING_EMULATOR empty to run them natively.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386)

# g++-multilib links /usr/include/asm to the x86-64 kernel headers, which serve both word
# sizes. Beside Debian's cross compilers, whose packages conflict with that link, only
# g++-12-multilib installs: give -m32 the same link, searched last, in the build tree.
if(NOT EXISTS /usr/include/asm AND EXISTS /usr/include/x86_64-linux-gnu/asm)
    set(TRICOUNT_M32_INCLUDE ${CMAKE_BINARY_DIR}/m32-include)
    file(MAKE_DIRECTORY ${TRICOUNT_M32_INCLUDE})
    file(CREATE_LINK /usr/include/x86_64-linux-gnu/asm ${TRICOUNT_M32_INCLUDE}/asm SYMBOLIC)
    string(APPEND CMAKE_C_FLAGS_INIT " -idirafter ${TRICOUNT_M32_INCLUDE}")
    string(APPEND CMAKE_CXX_FLAGS_INIT " -idirafter ${TRICOUNT_M32_INCLUDE}")
endif()
