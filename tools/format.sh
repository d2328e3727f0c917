#!/usr/bin/env bash
# Lays out every C++ file of the tree as .clang-format says (Debian 12's clang-format 14).
#   tools/format.sh           rewrites the files that differ
#   tools/format.sh --check   changes nothing: names each file that differs and fails when any does
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
command -v "$format" >/dev/null || { echo "format.sh: $format is missing (tools/deps.sh installs it)" >&2; exit 1; }
mapfile -t files < <(git ls-files -- '*.cpp' '*.hpp' '*.h')
if [ "${1:-}" != "--check" ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
# --dry-run reports every line that would move; one line a file says what to do.
if ! report=$("$format" --dry-run --Werror "${files[@]}" 2>&1); then
  grep -oE '^[^:]+:[0-9]+:[0-9]+: error:' <<<"$report" | cut -d: -f1 | sort -u |
    sed 's|$|: not laid out as .clang-format says; tools/format.sh lays it out|' >&2
  exit 1
fi
