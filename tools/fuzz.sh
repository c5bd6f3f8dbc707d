#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (address and
# undefined-behaviour sanitizers) and runs each for SECONDS.
#   tools/fuzz.sh SECONDS [TARGET...]   (targets: config layout level bmfont image wav ogg)
# VELMORA_FUZZ_BUILD_DIR sets the build folder (default: $VELMORA_BUILD_DIR-fuzz),
# VELMORA_FUZZ_PARALLEL how many targets run at once (default 4), VELMORA_JOBS the
# compile jobs. Each target starts from its committed seeds in tests/fuzz/seeds/
# and grows a corpus of its own in the build folder, kept between runs. A crash
# leaves its input as BUILD/fuzz/found-TARGET-*; the exit code is 1 when any
# target crashed.
set -euo pipefail

SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SECONDS_EACH=${1:?usage: tools/fuzz.sh SECONDS [TARGET...]}
shift
TARGETS=("$@")
((${#TARGETS[@]} > 0)) || TARGETS=(config layout level bmfont image wav ogg)
BASE=${VELMORA_BUILD_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora-build}
BUILD=$(realpath -m "${VELMORA_FUZZ_BUILD_DIR:-$BASE-fuzz}")
PARALLEL=${VELMORA_FUZZ_PARALLEL:-4}
JOBS=${VELMORA_JOBS:-$(nproc)}

command -v clang++ >/dev/null || { echo "fuzz: clang++ is not installed" >&2; exit 2; }

# CMake refuses a cache made for another checkout; the corpus stays.
grep -qxsF "CMAKE_HOME_DIRECTORY:INTERNAL=$SRC" "$BUILD/CMakeCache.txt" || rm -rf "$BUILD/CMakeCache.txt" "$BUILD/CMakeFiles"
CC=clang CXX=clang++ cmake -S "$SRC" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FUZZ=ON \
    -DVELMORA_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target "${TARGETS[@]/#/fuzz_}" >/dev/null

run_one() {
    local target=$1 out="$BUILD/fuzz/$1"
    mkdir -p "$out/corpus"
    cp -n "$SRC/tests/fuzz/seeds/$target/"* "$out/corpus/" 2>/dev/null || true
    # Inputs are small files; a slow or huge one is a finding of its own.
    # Paths are absolute: the targets change to the game folder before reading them.
    LSAN_OPTIONS="suppressions=$SRC/tests/sanitizer/lsan.supp" \
        "$BUILD/fuzz/fuzz_$target" -max_total_time="$SECONDS_EACH" -max_len=65536 -timeout=20 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$BUILD/fuzz/found-$target-" \
        "$out/corpus" >"$out/log" 2>&1 || true
    local execs crashes
    execs=$(awk '/stat::number_of_executed_units/{print $2}' "$out/log")
    # Slow units are noted by libFuzzer but are no crash.
    crashes=$(find "$BUILD/fuzz" -maxdepth 1 -newer "$out/started" \( -name "found-$target-crash-*" -o \
        -name "found-$target-oom-*" -o -name "found-$target-timeout-*" -o -name "found-$target-leak-*" \) | wc -l)
    echo "$target: ${execs:-0} execs, $crashes crashes (log: $out/log)"
}

for target in "${TARGETS[@]}"; do
    mkdir -p "$BUILD/fuzz/$target"
    touch "$BUILD/fuzz/$target/started"
done
status=0
running=0
for target in "${TARGETS[@]}"; do
    run_one "$target" >"$BUILD/fuzz/$target/summary" &
    running=$((running + 1))
    if ((running >= PARALLEL)); then
        wait -n || true
        running=$((running - 1))
    fi
done
wait || true
for target in "${TARGETS[@]}"; do
    cat "$BUILD/fuzz/$target/summary"
    grep -q ', 0 crashes' "$BUILD/fuzz/$target/summary" || status=1
done
exit "$status"
