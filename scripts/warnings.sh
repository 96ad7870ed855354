# shellcheck shell=bash
# Sourced by the scripts that build the single file by hand: the project's warning flags, as
# errors. CMakeLists.txt gives the same flags to every target of the build.
# shellcheck disable=SC2034 # used by the scripts that source this
warnings=(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Werror)
