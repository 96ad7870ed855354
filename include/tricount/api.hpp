// SPDX-License-Identifier: MIT
// tricount: what the public declarations are marked with. The headers are C++11 on; each mark
// is what the language of the including file has.
#pragma once

// Visual C++ leaves __cplusplus at 199711L unless asked (/Zc:__cplusplus); _MSVC_LANG holds the
// standard it compiles.
#if defined(_MSVC_LANG) && _MSVC_LANG > __cplusplus
#define TRICOUNT_CPLUSPLUS _MSVC_LANG
#else
#define TRICOUNT_CPLUSPLUS __cplusplus
#endif

// [[nodiscard]] is C++17; below it compilers accept it only as an extension, which -pedantic
// reports.
#if TRICOUNT_CPLUSPLUS >= 201703L
#define TRICOUNT_NODISCARD [[nodiscard]]
#else
#define TRICOUNT_NODISCARD
#endif

// The shared library exports what is marked TRICOUNT_API and hides the rest, detail included.
// TRICOUNT_SHARED is defined for whoever builds or links the shared library (its CMake target
// and tricount.pc carry it); TRICOUNT_BUILDING_SHARED only while it is built. A static library
// marks nothing, so that one's own shared object linking it exports none of it.
#if defined(TRICOUNT_SHARED)
#if defined(_WIN32) || defined(__CYGWIN__)
#if defined(TRICOUNT_BUILDING_SHARED)
#define TRICOUNT_API __declspec(dllexport)
#else
#define TRICOUNT_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define TRICOUNT_API __attribute__((visibility("default")))
#endif
#endif
#ifndef TRICOUNT_API
#define TRICOUNT_API
#endif
