#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need, when any is missing.
#   tools/deps.sh           the desktop build's packages
#   tools/deps.sh PKG...    just these (tools/web.sh names the browser build's)
set -euo pipefail
PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev clang-format-14 clang-tidy-14 pkg-config
  libsdl2-dev libfreetype-dev libopenal-dev libbox2d-dev nlohmann-json3-dev libstb-dev
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 fonts-noto-cjk
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev xvfb xauth python3 python3-fonttools vorbis-tools zopfli)
if [ $# -gt 0 ]; then PACKAGES=("$@"); fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing Debian packages (apt-get update, then apt-get install): ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then echo "Run as root to install packages." >&2; exit 1; fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
