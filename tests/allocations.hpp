// How many times the test binary has allocated, by the global operator new that test_main.cpp
// replaces: for the tests that hold a function to allocating nothing.
#pragma once

#include <cstddef>

namespace tricount::allocations {

/// Allocations through operator new since the program started, on every thread.
[[nodiscard]] std::size_t count() noexcept;

}  // namespace tricount::allocations
