// A shared object of a user's own with tricount inside it: built from the static archive, this
// links only where the archive is position-independent, and exports its own function alone.
#include <tricount/count.hpp>

#include <cstdint>

// A DLL exports only what is marked; an ELF shared object, all it defines.
#if defined(_WIN32)
#define OWN_LIBRARY_API __declspec(dllexport)
#else
#define OWN_LIBRARY_API
#endif

extern "C" OWN_LIBRARY_API std::uint64_t own_library_count(std::uint64_t n, std::uint64_t m) {
    return tricount::count_triangular_multiples(n, m);
}
