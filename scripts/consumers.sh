#!/usr/bin/env bash
# The library in other people's builds, each checked against answers worked out by hand
# (tests/downstream/main.cpp):
# - the library alone, from a plain `cmake` configure, installed static (compiled -fno-pie, as
#   by a compiler that makes no position-independent code unasked) and installed shared: each
#   install holds the files it should and no others; the shared library's SONAME is
#   the major version and `nm -D` shows the three public functions and nothing else, no
#   detail;
# - against each install, tests/downstream by find_package at C++11, C++17 and C++20 (a
#   program, and a shared object of its own with tricount inside, which links the static
#   archive only if it is position-independent), each compiled at its own standard and no
#   other; and the same program from pkg-config's flags alone with g++ and clang++ at C++11,
#   14, 17 and 20, -Wall -Wextra -pedantic as errors, [[nodiscard]] kept from C++17;
# - tests/parent, a project with a program of its own, taking tricount in by add_subdirectory
#   of this tree and by README.md's FetchContent lines from this clone's HEAD: static at C++17
#   (no build type; Debug) and shared at C++11 (Debug) and C++20 (none). Its cache keeps the
#   build type it was given, its own program's compile line keeps its flags and its standard,
#   it builds nothing of tricount's but the library, and its install installs its program
#   alone.
# About a minute; needs g++, clang++, pkg-config, git, readelf and nm.
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(sed -n 's/^    VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt)
major=${version%%.*}

fail() {
    echo "consumers: $*" >&2
    exit 1
}

# Lists the files under a folder, relative to it, sorted: symbolic links too.
files() {
    (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)
}

# The compile commands of one target in a compile_commands.json, and their -std= options.
commands_of() {  # build-folder target
    grep -o "\"command\": \"[^\"]*/$2\\.dir/[^\"]*\"" "$1/compile_commands.json"
}
standards_of() {  # build-folder target
    commands_of "$@" | grep -o -- '-std=[a-z+0-9]*' | sort -u
}

# --- The library alone, static and shared ---------------------------------------------------

common=(lib/cmake/tricount/tricountConfig.cmake lib/cmake/tricount/tricountConfigVersion.cmake
    lib/cmake/tricount/tricountTargets-release.cmake lib/cmake/tricount/tricountTargets.cmake
    include/tricount/api.hpp include/tricount/count.hpp include/tricount/factor.hpp
    lib/pkgconfig/tricount.pc)
# The static library with -fno-pie, as from a compiler that does not make position-independent
# code unless told (Debian's GCC does): the library must ask for it itself.
for kind in static shared; do
    options=(-DBUILD_SHARED_LIBS=ON)
    [[ $kind == static ]] &&
        options=(-DBUILD_SHARED_LIBS=OFF -DCMAKE_CXX_FLAGS=-fno-pie -DCMAKE_EXE_LINKER_FLAGS=-no-pie)
    echo "consumers: the library alone, $kind (${options[*]})"
    cmake -S . -B "$work/build-$kind" -DCMAKE_BUILD_TYPE=Release -DTRICOUNT_BUILD_PROGRAM=OFF \
        -DTRICOUNT_BUILD_TESTS=OFF -DTRICOUNT_WARNINGS_AS_ERRORS=ON "${options[@]}" >/dev/null
    cmake --build "$work/build-$kind" >/dev/null
    cmake --install "$work/build-$kind" --prefix "$work/$kind" >/dev/null
    expected=("${common[@]}")
    if [[ $kind == shared ]]; then
        expected+=(lib/libtricount.so "lib/libtricount.so.$major" "lib/libtricount.so.$version")
    else
        expected+=(lib/libtricount.a)
    fi
    if ! diff <(printf '%s\n' "${expected[@]}" | LC_ALL=C sort) <(files "$work/$kind"); then
        fail "the $kind install holds other files than these (<) and those (>)"
    fi
done

library=$work/shared/lib/libtricount.so.$version
soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
echo "consumers: SONAME $soname"
[[ $soname == "libtricount.so.$major" ]] || fail "the SONAME is $soname, not libtricount.so.$major"
exported=$(nm -D --defined-only -C "$library" | sed 's/^[0-9a-f]* [A-Za-z] //' | LC_ALL=C sort)
echo "consumers: nm -D exports:"
echo "$exported"
public='tricount::count_triangular_multiples(unsigned long, unsigned long)
tricount::factorize(unsigned long)
tricount::is_prime(unsigned long)'
[[ $exported == "$public" ]] || fail "the shared library exports other symbols than the public functions"

# Whether a binary needs libtricount's shared library at run time: for the shared install it
# must, for the static one it must not.
check_needed() {  # kind binary
    local needed
    needed=$(readelf -d "$2" | grep -c "(NEEDED).*\[libtricount\.so\.$major\]" || true)
    if [[ $1 == shared && $needed != 1 ]] || [[ $1 == static && $needed != 0 ]]; then
        fail "$2 linked the wrong library for the $1 install"
    fi
}

# --- find_package ---------------------------------------------------------------------------

for kind in static shared; do
    for standard in 11 17 20; do
        build=$work/find-$kind-$standard
        echo "consumers: find_package(tricount), $kind, CMAKE_CXX_STANDARD $standard"
        cmake -S tests/downstream -B "$build" -DCMAKE_PREFIX_PATH="$work/$kind" \
            -DTRICOUNT_DOWNSTREAM_CXX=$standard -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
            -DCMAKE_CXX_FLAGS="-Wall -Wextra -pedantic -Werror" >/dev/null
        cmake --build "$build" >/dev/null
        for target in downstream own_library; do
            got=$(standards_of "$build" "$target")
            [[ $got == "-std=gnu++$standard" ]] ||
                fail "$target compiled with ${got:-no -std} where CMAKE_CXX_STANDARD is $standard"
        done
        "$build/downstream"
        "$build/own_library_main"
        check_needed $kind "$build/downstream"
        if [[ $kind == static ]] && nm -D --defined-only "$build/libown_library.so" | grep -q tricount; then
            fail "a shared object linking the static library exports tricount's symbols"
        fi
    done
done

# --- pkg-config -----------------------------------------------------------------------------

for kind in static shared; do
    export PKG_CONFIG_PATH=$work/$kind/lib/pkgconfig
    installed=$(pkg-config --modversion tricount)
    [[ $installed == "$version" ]] || fail "tricount.pc says $installed, the project $version"
    read -r -a flags <<<"$(pkg-config --cflags --libs tricount)"
    for compiler in g++ clang++; do
        for standard in 11 14 17 20; do
            program=$work/pkg-config-$kind-$compiler-$standard
            command=("$compiler" "-std=c++$standard" -Wall -Wextra -pedantic -Werror
                "-DTRICOUNT_DOWNSTREAM_CXX=$standard" tests/downstream/main.cpp "${flags[@]}"
                -o "$program")
            echo "consumers: ${command[*]}"
            "${command[@]}"
            LD_LIBRARY_PATH=$work/$kind/lib "$program"
            check_needed $kind "$program"
        done
    done
done

# [[nodiscard]] from C++17: a result thrown away is an error there, and nothing below it.
read -r -a cflags <<<"$(pkg-config --cflags tricount)"
for compiler in g++ clang++; do
    for standard in 11 14 17 20; do
        if echo 'int main() { tricount::is_prime(7); }' |
            "$compiler" -x c++ "-std=c++$standard" -Wall -Wextra -pedantic -Werror -fsyntax-only \
                -include tricount/factor.hpp "${cflags[@]}" - 2>/dev/null; then
            compiled=1
        else
            compiled=0
        fi
        if ((standard >= 17 && compiled)) || ((standard < 17 && !compiled)); then
            fail "$compiler -std=c++$standard: is_prime's result thrown away" \
                "$( ((compiled)) && echo "passes" || echo "fails")"
        fi
    done
done
echo "consumers: [[nodiscard]] holds from C++17, and only there"
unset PKG_CONFIG_PATH

# --- A parent project: add_subdirectory and FetchContent ------------------------------------

# README's FetchContent lines, fetching this clone's HEAD.
awk '/^```cmake$/ { inside = 1; next } /^```$/ { inside = 0 } inside' README.md |
    sed -e "s|GIT_REPOSITORY .*|GIT_REPOSITORY \"$PWD\"|" \
        -e "s|GIT_TAG [^ )]*|GIT_TAG $(git rev-parse HEAD)|" >"$work/fetch.cmake"
grep -q FetchContent_MakeAvailable "$work/fetch.cmake" ||
    fail "README.md has no FetchContent lines in a cmake block"

parent() {  # by build-type standard library-kind [cmake options]
    local by=$1 type=$2 standard=$3 kind=$4
    shift 4
    local name=$by-$kind-$standard
    local build=$work/parent-$name prefix=$work/parent-$name-install
    local shared=OFF library=libtricount.a
    if [[ $kind == shared ]]; then
        shared=ON library=libtricount.so.$version
    fi
    echo "consumers: a parent project by $by, CMAKE_BUILD_TYPE '$type', C++$standard, $kind"
    cmake -S tests/parent -B "$build" -DCMAKE_BUILD_TYPE="$type" -DTRICOUNT_PARENT_CXX="$standard" \
        -DBUILD_SHARED_LIBS=$shared -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" >/dev/null
    cmake --build "$build" >/dev/null
    "$build/my_program"
    check_needed "$kind" "$build/my_program"

    local cached
    cached=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
    [[ $cached == "$type" ]] || fail "$name: the parent's build type became '$cached'"
    local own
    own=$(commands_of "$build" my_program) || fail "$name: no compile command of the parent's program"
    if grep -qE -- '-O[1-3s]|-DNDEBUG' <<<"$own"; then
        fail "$name: the parent's own program was compiled with tricount's flags: $own"
    fi
    [[ $(standards_of "$build" my_program) == "-std=gnu++$standard" ]] ||
        fail "$name: the parent's C++$standard program was compiled at another standard"

    # What the build made: the parent's program and tricount's library, no program or test.
    local made
    made=$(find "$build" \( -name CMakeFiles -o -name '*-src' -o -name '*-subbuild' \) -prune -o \
        -type f \( -perm -u+x -o -name '*.a' -o -name '*.so*' \) -printf '%f\n' | LC_ALL=C sort)
    [[ $made == "$library"$'\n'"my_program" ]] ||
        fail "$name: the parent's build made more than its program and $library:"$'\n'"$made"

    cmake --install "$build" --prefix "$prefix" >/dev/null
    [[ $(files "$prefix") == bin/my_program ]] ||
        fail "$name: the parent's install installed more than its program:"$'\n'"$(files "$prefix")"
}
parent add_subdirectory "" 17 static -DTRICOUNT_PARENT_SOURCE="$PWD"
parent FetchContent Debug 17 static -DTRICOUNT_PARENT_FETCH="$work/fetch.cmake"
parent add_subdirectory Debug 11 shared -DTRICOUNT_PARENT_SOURCE="$PWD"
parent FetchContent "" 20 shared -DTRICOUNT_PARENT_FETCH="$work/fetch.cmake"

echo "consumers: every consumer builds and gives the right answers"
