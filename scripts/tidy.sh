#!/usr/bin/env bash
# Runs clang-tidy over the tree with the checked-in configuration (.clang-tidy at the root, and the game folders' own
# that let the design's names stand), on the asan build's compile commands. Not part of ./test: a whole run costs
# tens of minutes of CPU. Arguments are file regexes for run-clang-tidy (default: every file), e.g.
#   scripts/tidy.sh '/level/' '/missions/'
# JOBS (default 3) sets how many files are checked at once.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-deps.sh clang-tidy
cmake --preset asan >/dev/null  # writes build/asan/compile_commands.json

# The compile commands are g++'s: clang does not know some of its warning flags, and -Werror must not turn that into
# a failed check.
run-clang-tidy -j "${JOBS:-3}" -quiet -p build/asan \
  -extra-arg=-Wno-unknown-warning-option -extra-arg=-Wno-error "$@"
