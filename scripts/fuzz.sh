#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with libFuzzer and the address and undefined-behaviour
# sanitizers in build-sanitize/, and runs each for a while over its seeds.
#   scripts/fuzz.sh [seconds-per-target] [target...]    (default: 60 s, every target)
#   scripts/fuzz.sh --configure-only                     (only sets up build-sanitize/)
# New inputs a run finds go to build-sanitize/fuzz-corpus/<target>/, never into the seeds in the
# tree; a crash leaves its input in build-sanitize/fuzz-crashes/ and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-sanitize
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DTALVO_SANITIZE=address,undefined -DTALVO_FUZZ=ON -DTALVO_BUILD_BENCH=OFF >/dev/null
[ "${1:-}" = --configure-only ] && exit 0

seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(fuzz_telemetry fuzz_recording_names fuzz_setup_english fuzz_setup_korean fuzz_inifile
             fuzz_text_samples fuzz_freegps fuzz_camera_sidecars)
fi
cmake --build "$build" --parallel --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0}
mkdir -p "$build/fuzz-crashes" "$build/fuzz-logs"

run_one() {
    local target=$1 corpus="$build/fuzz-corpus/$1" log="$build/fuzz-logs/$1.log"
    mkdir -p "$corpus"
    if "$build/fuzz/$target" "$corpus" "fuzz/seeds/$target" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz-crashes/$target-" >"$log" 2>&1; then
        # "Done N runs in S second(s)" and the last coverage line say how far it got.
        echo "fuzz: $target: $(grep -E '^Done [0-9]+ runs' "$log" | tail -1); $(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)"
    else
        echo "fuzz: $target FAILED, see $log" >&2
        tail -40 "$log" >&2
        return 1
    fi
}

# Two at a time: one per core.
status=0
pids=()
for target in "${targets[@]}"; do
    run_one "$target" &
    pids+=($!)
    if [ ${#pids[@]} -eq 2 ]; then
        wait "${pids[0]}" || status=1
        pids=("${pids[1]}")
    fi
done
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
exit $status
