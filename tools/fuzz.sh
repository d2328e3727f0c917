#!/usr/bin/env bash
# Fuzzes the save-file and backup reader: tools/fuzz.sh [SECONDS] (default 60).
# Builds the `fuzz` preset's fuzz_save_reader, seeds its corpus from tests/data/saves/ and
# tests/data/backups/ and exits non-zero when the fuzzer finds a crash (the input is kept under
# build/fuzz/artifacts/).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
case "$seconds" in '' | *[!0-9]*) echo "usage: tools/fuzz.sh SECONDS" >&2; exit 2 ;; esac
tools/deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_save_reader
corpus=build/fuzz/corpus/save_reader
artifacts=build/fuzz/artifacts
mkdir -p "$corpus" "$artifacts"
cp tests/data/saves/* tests/data/backups/* "$corpus"/
build/fuzz/fuzz_save_reader -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$corpus"
