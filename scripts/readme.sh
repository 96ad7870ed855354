#!/usr/bin/env bash
# The README's commands as a new user runs them: every ```sh block of README.md, in order, in
# one shell started at the repository root, stopping at the first command that fails. A README
# that drifts from the project fails here. About three minutes, most of it the two builds.
set -euo pipefail
cd "$(dirname "$0")/.."

commands=$(awk '/^```sh$/ { inside = 1; next } /^```$/ { inside = 0; next } inside' README.md)
[[ -n $commands ]] || { echo "readme: README.md has no sh blocks" >&2; exit 1; }
bash -euxo pipefail -c "$commands"
