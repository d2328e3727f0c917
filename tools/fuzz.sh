#!/usr/bin/env bash
# Fuzzes the readers of outside bytes: tools/fuzz.sh [SECONDS] (default 60), shared evenly by the targets:
#   fuzz_save_reader     save files and backups (seeds tests/data/saves/, tests/data/backups/)
#   fuzz_content         one content file of each kind (seeds: each kind's byte and its shipped file)
#   fuzz_preferences     the stored preferences file (seeds tests/data/preferences/)
#   fuzz_pending_change  the record of an unfinished change of both saves (seeds tests/data/pending/)
# Builds the `fuzz` preset's targets and exits non-zero when a fuzzer finds a crash (the input is kept
# under build/fuzz/artifacts/).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
case "$seconds" in '' | *[!0-9]*) echo "usage: tools/fuzz.sh SECONDS" >&2; exit 2 ;; esac
targets=(fuzz_save_reader fuzz_content fuzz_preferences fuzz_pending_change)
share=$(( seconds / ${#targets[@]} ))
[ "$share" -ge 1 ] || share=1
tools/deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}"
artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"

seed() {  # seed TARGET FILES...: a fresh corpus folder holding FILES
  local corpus=build/fuzz/corpus/$1
  shift
  mkdir -p "$corpus"
  cp "$@" "$corpus"/
}
seed save_reader tests/data/saves/* tests/data/backups/*
seed preferences tests/data/preferences/*
seed pending_change tests/data/pending/*
# A content seed is the byte that picks its kind (the order of the target's table) and the file.
mkdir -p build/fuzz/corpus/content
kind=0
for file in config/game.json config/levels.json config/upgrades/speed.json config/locale.json \
    templates/water.json levels/level_01.json ui/start_screen.json materials/water.json \
    platform/window.json platform/render.json sprites/slices.json; do
  { printf "\\$(printf '%03o' "$kind")"; cat "content/$file"; } > "build/fuzz/corpus/content/seed-$kind"
  kind=$((kind + 1))
done

run() {  # run TARGET MAX_LEN
  echo "== $1 for ${share}s"
  "build/fuzz/$1" -max_total_time="$share" -max_len="$2" -print_final_stats=1 \
    -artifact_prefix="$artifacts/$1-" "build/fuzz/corpus/${1#fuzz_}"
}
run fuzz_save_reader 4096
run fuzz_content 8192
run fuzz_preferences 4096
run fuzz_pending_change 1024
