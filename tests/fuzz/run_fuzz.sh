#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the WAV parser's fuzz target with clang and libFuzzer and runs it for a bounded time,
# starting from the seed files in wav_seeds/ and from what earlier runs in WORK_DIR found. Fails
# on any crash, hang, leak, sanitizer report or broken promise of the parser; the input that did
# it is left in WORK_DIR/findings/.
#   run_fuzz.sh SOURCE_DIR WORK_DIR SECONDS [COMPILER_LAUNCHER] [WERROR]
set -euo pipefail

source_dir=$(realpath "$1")
work=$(realpath -m "$2")
seconds=$3
launcher=${4:-}
werror=${5:-OFF}
fail() { echo "FAIL: $*" >&2; exit 1; }

# The release's default clang (Debian's clang package): 14 on Debian 12, 19 on Debian 13.
compiler=$(command -v clang++ || true)
[ -n "$compiler" ] || { echo "SKIP: clang++ is not installed"; exit 77; }

mkdir -p "$work"
log=$work/build.log
{
    cmake -S "$source_dir/tests/fuzz/target" -B "$work/build" -DCMAKE_BUILD_TYPE=None \
        -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" \
        -DCUILING_WERROR="$werror"
    cmake --build "$work/build" -j 2
} >"$log" 2>&1 || {
    tail -n 40 "$log" >&2
    fail "the fuzz target did not build (libFuzzer comes with libclang-rt-dev)"
}

# New inputs go to the first folder; the seeds in the repository are only read.
mkdir -p "$work/corpus" "$work/findings"
rm -f "$work/findings"/*
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1
# libFuzzer's own exit code for a finding is 77, which ctest takes for a skip.
# -max_len lets a file reach the longest clip the parser keeps (5 s of 8-bit mono at 4 kHz).
"$work/build/fuzz_wav" -max_total_time="$seconds" -timeout=10 -max_len=32768 \
    -error_exitcode=1 -timeout_exitcode=1 -print_final_stats=1 \
    -artifact_prefix="$work/findings/" "$work/corpus" "$source_dir/tests/fuzz/wav_seeds" ||
    fail "the parser failed on an input in $work/findings/: $(ls "$work/findings")"
echo "corpus: $(find "$work/corpus" -type f | wc -l) files found by the fuzzer," \
    "$(find "$source_dir/tests/fuzz/wav_seeds" -type f | wc -l) seeds"
