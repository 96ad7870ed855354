// 128-bit integers: products of two 64-bit numbers, and 2m, which reaches 2^65 - 2.
#pragma once

namespace tricount::detail {

// A GCC and Clang extension; __extension__ keeps -Wpedantic quiet about it.
__extension__ typedef unsigned __int128 u128;
__extension__ typedef __int128 i128;

}  // namespace tricount::detail
