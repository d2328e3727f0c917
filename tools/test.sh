#!/usr/bin/env bash
# Checks the layout of every C++ file (tools/format.sh --check), then builds and runs every test: the
# normal build (g++), the AddressSanitizer + UBSan build, the clang build (which runs clang-tidy on each
# file as it compiles it, .clang-tidy's checks: a finding fails the build), the headless build (no window
# backend, as a machine without a display builds it), and (in CI, or with FUZZ_SECONDS set) the fuzz
# targets (tools/fuzz.sh). The normal build's tests include the check that the generated files of
# content/ are what their generators write (tools/content.py --check). Then the browser build
# (tools/web.sh --build-only; its library prefix is cached outside the clone) and its tests in Debian's
# headless Chromium (tests/web, node's test runner; WEB=0 leaves them out).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
jobs=${JOBS:-$(nproc)}
echo "== layout"
tools/format.sh --check
for preset in debug asan clang headless; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
  if [ "$preset" = debug ]; then
    # The idle start screen's figures for the log: frames drawn and skipped, CPU seconds a minute.
    ctest --preset debug -R 'SkippedFrames.TheIdleStartScreen' -V 2>&1 | grep -F '[ idle ]' || true
  fi
  echo "== $preset done at ${SECONDS} s"
done
if [ "${WEB:-1}" != "0" ]; then
  echo "== web build"
  JOBS=$jobs tools/web.sh --build-only
  echo "== browser tests"
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  node --test tests/web/
  echo "== web done at ${SECONDS} s"
fi
fuzz_seconds=${FUZZ_SECONDS:-}
if [ -z "$fuzz_seconds" ] && [ "${CI:-}" = "true" ]; then fuzz_seconds=60; fi
if [ -n "$fuzz_seconds" ]; then
  echo "== fuzzing the readers of outside bytes for ${fuzz_seconds}s"
  tools/fuzz.sh "$fuzz_seconds"
fi
