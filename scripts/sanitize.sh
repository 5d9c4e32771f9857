#!/usr/bin/env bash
# Builds the no-widget libraries and their tests with the address and undefined-behaviour
# sanitizers (clang) in build-sanitize/, and runs those tests. Any sanitizer report fails the run.
#   scripts/sanitize.sh [media-folder]
# media-folder: generated test recordings to reuse (default: build/media when it is there).
set -euo pipefail
cd "$(dirname "$0")/.."

media=${1:-$PWD/build/media}
bash scripts/fuzz.sh --configure-only
cmake -S . -B build-sanitize -DTALVO_MEDIA_DIR="$media" >/dev/null
cmake --build build-sanitize --parallel --target no_widget_tests

# Full stacks for leaks: a leak from a library initialiser is told apart from one of ours only by them.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:fast_unwind_on_malloc=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0}
ctest --test-dir build-sanitize -L no-widgets --output-on-failure -j2
