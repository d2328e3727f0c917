#!/usr/bin/env bash
# Builds and runs every test: the normal build (g++), the AddressSanitizer + UBSan build, the clang build,
# the headless build (no window backend, as a machine without a display builds it), and (in CI, or with
# FUZZ_SECONDS set) the save-file reader fuzz target. The normal build's tests include the check that the
# generated files of content/ are what their generators write (tools/content.py --check).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
jobs=${JOBS:-$(nproc)}
for preset in debug asan clang headless; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
fuzz_seconds=${FUZZ_SECONDS:-}
if [ -z "$fuzz_seconds" ] && [ "${CI:-}" = "true" ]; then fuzz_seconds=60; fi
if [ -n "$fuzz_seconds" ]; then
  echo "== fuzzing the save reader for ${fuzz_seconds}s"
  tools/fuzz.sh "$fuzz_seconds"
fi
