#!/usr/bin/env bash
# Builds the session file reader's fuzzer into build-fuzz and runs it for SECONDS (default
# 600) from a corpus seeded with valid documents. Crashes and hangs land in build-fuzz/findings.
set -euo pipefail

seconds=${1:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"

CXX=${CXX:-clang++} cmake -S "$root/fuzz" -B "$build" -G Ninja >/dev/null
ninja -C "$build" -j"${JOBS:-2}" session_decode_fuzz session_fuzz_seeds

mkdir -p "$build/corpus" "$build/findings"
"$build/session_fuzz_seeds" "$build/seeds"
cp -n "$build/seeds"/* "$build/corpus/" 2>/dev/null || true

"$build/session_decode_fuzz" "$build/corpus" \
    -dict="$root/fuzz/session.dict" \
    -max_total_time="$seconds" \
    -max_len=16384 \
    -timeout=10 \
    -print_final_stats=1 \
    -artifact_prefix="$build/findings/"
