#!/usr/bin/env bash
# Builds Rootward for the browser and serves it (tools/web_serve.py: gzip, cache headers).
#   tools/web.sh                    install, build, serve on 127.0.0.1:8080 (prints the URL)
#   tools/web.sh --port 8123        serve on another port (PORT=8123 works too)
#   tools/web.sh --host 0.0.0.0     serve to the network too, e.g. a phone on the same Wi-Fi (plain
#                                   http there plays, but installing and offline play need https)
#   tools/web.sh --build-only       install and build only (CI)
#
# What it changes on the machine, as root: installs the missing Debian packages (apt-get update, then
# apt-get install), and on the first build adds Debian's source lists
# (/etc/apt/sources.list.d/rootward-sources.sources) if there are none, then runs apt-get update.
# SDL2, FreeType and Box2D are built with emcmake from Debian's own source packages into a prefix kept
# outside the clone (ROOTWARD_WEB_CACHE, default ~/.cache/rootward-web), one folder per set of source
# versions: the first build on a machine pays for it, every later one reuses it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build_only=0
host=127.0.0.1
port=${PORT:-8080}
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --host|--port)
      if [ $# -lt 2 ]; then echo "web.sh: $1 needs a value" >&2; exit 2; fi
      if [ "$1" = --host ]; then host=$2; else port=$2; fi
      shift ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -gt 65535 ]; then
  echo "web.sh: --port wants a number from 0 to 65535, got '$port'" >&2
  exit 2
fi

stamp() { echo "[web $(date +%H:%M:%S)] $*"; }

# --- Debian packages ---------------------------------------------------------------------------------
tools/deps.sh emscripten binaryen chromium python3-fonttools dpkg-dev cmake ninja-build \
  nlohmann-json3-dev libcli11-dev libstb-dev zopfli
# Node and npm come with the machine image (the browser test needs them); Debian's otherwise.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then tools/deps.sh nodejs npm; fi
export NODE_PATH=/usr/share/nodejs  # emcc's own JavaScript tools look for acorn there

# --- the library prefix --------------------------------------------------------------------------------
SOURCES=(libsdl2 freetype box2d)
BINARIES=(libsdl2-dev libfreetype-dev libbox2d-dev)
version_of() { apt-cache policy "$1" | awk '/Candidate:/ {print $2}'; }
# The key names every input of the prefix: the library versions, the compiler and this recipe.
recipe_hash=$(sed -n '/^# --- the library prefix/,/^# --- end of the library prefix/p' "$0" | sha256sum | cut -c1-12)
key="emsdk-$(version_of emscripten)"
for b in "${BINARIES[@]}"; do key+="_$b-$(version_of "$b")"; done
key=$(echo "${key}_${recipe_hash}" | tr -c 'A-Za-z0-9._+\n-' '_')
cache=${ROOTWARD_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rootward-web}
prefix=$cache/$key

have_source_lists() { apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; }

build_prefix() {
  local work
  work=$(mktemp -d "$cache/work.XXXXXX")
  trap 'rm -rf "$work"' RETURN
  if ! have_source_lists; then
    stamp "adding Debian's source lists"
    cat >/etc/apt/sources.list.d/rootward-sources.sources <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    apt-get update -qq
  fi
  stamp "fetching the sources of ${SOURCES[*]}"
  (cd "$work" && apt-get source -qq "${SOURCES[@]}" >/dev/null 2>&1)
  # Installed straight into its final folder (CMake and pkg-config files name it); the stamp written
  # last marks it complete, so an interrupted build is thrown away and redone.
  rm -rf "$prefix"
  local jobs=${JOBS:-$(nproc)}
  # Built for size, like the game: a page is downloaded before it plays.
  local cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-Oz -DNDEBUG")

  stamp "building FreeType"
  # Only what opens and draws the game's font (OpenType with CFF outlines, drawn anti-aliased): the
  # module list decides which drivers the library links, so the others drop out of the page.
  cat >"$(echo "$work"/freetype-*/include/freetype/config/ftmodule.h)" <<'EOF'
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
EOF
  # and none of the font features it lacks: compressed, Mac, SVG, colour, bitmap or variable fonts,
  # glyph names, fonts loaded piecewise.
  local option
  for option in FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_ADOBE_GLYPH_LIST \
      FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK FT_CONFIG_OPTION_INCREMENTAL \
      FT_CONFIG_OPTION_SVG TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_COLOR_LAYERS \
      TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF; do
    sed -i "s/^#define $option\b.*/\/\* $option left out \*\//" "$work"/freetype-*/include/freetype/config/ftoption.h
  done
  emcmake cmake -S "$work"/freetype-*/ -B "$work/build-freetype" "${cmake_common[@]}" \
    -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >"$work/freetype.log" 2>&1
  cmake --build "$work/build-freetype" -j "$jobs" >>"$work/freetype.log" 2>&1
  cmake --install "$work/build-freetype" >>"$work/freetype.log" 2>&1

  stamp "building Box2D"
  emcmake cmake -S "$work"/box2d-*/ -B "$work/build-box2d" "${cmake_common[@]}" \
    -DBUILD_SHARED_LIBS=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF \
    >"$work/box2d.log" 2>&1
  cmake --build "$work/build-box2d" -j "$jobs" >>"$work/box2d.log" 2>&1
  cmake --install "$work/build-box2d" >>"$work/box2d.log" 2>&1

  stamp "building SDL2 (its configure step runs a few hundred serial checks)"
  # Only the subsystems the page uses; the game draws with WebGL, so the software blitters and
  # renderer stay out (SDL_LEAN_AND_MEAN), and sound goes through OpenAL.
  emcmake cmake -S "$work"/libsdl2-*/ -B "$work/build-sdl2" "${cmake_common[@]}" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_TEST=OFF \
    -DSDL_AUDIO=OFF -DSDL_RENDER=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF \
    -DSDL_FILESYSTEM=OFF -DSDL_LOADSO=OFF -DSDL_MISC=OFF -DCMAKE_C_FLAGS="-DSDL_LEAN_AND_MEAN=1" \
    >"$work/sdl2.log" 2>&1
  cmake --build "$work/build-sdl2" -j "$jobs" >>"$work/sdl2.log" 2>&1
  cmake --install "$work/build-sdl2" >>"$work/sdl2.log" 2>&1

  # stb: Debian ships the single-file libraries as headers; compile their implementations for wasm.
  stamp "building stb"
  mkdir -p "$prefix/include/stb" "$prefix/lib/pkgconfig" "$work/stb"
  cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_vorbis.h \
    /usr/include/stb/stb_rect_pack.h "$prefix/include/stb/"
  local part
  for part in image image_write rect_pack; do
    printf '#define STB_%s_IMPLEMENTATION\n#include "stb_%s.h"\n' "${part^^}" "$part" >"$work/stb/$part.c"
  done
  printf '#include "stb_vorbis.h"\n' >"$work/stb/vorbis.c"
  # The game's images are all PNG, read from memory: the other decoders stay out.
  printf '#define STBI_ONLY_PNG\n#define STBI_NO_LINEAR\n#define STBI_NO_HDR\n%s\n' \
    "$(cat "$work/stb/image.c")" >"$work/stb/image.c"
  for part in image image_write rect_pack vorbis; do
    emcc -Oz -w -I"$prefix/include/stb" -c "$work/stb/$part.c" -o "$work/stb/$part.o"
  done
  emar rcs "$prefix/lib/libstb.a" "$work"/stb/*.o
  cat >"$prefix/lib/pkgconfig/stb.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include/stb

Name: stb
Description: single-file image and audio libraries, built for wasm
Version: 0.0
Libs: -L\${libdir} -lstb
Cflags: -I\${includedir}
EOF

  # Header-only libraries: their Debian headers and CMake files, so find_package works inside the prefix.
  mkdir -p "$prefix/share/cmake"
  cp -r /usr/include/nlohmann /usr/include/CLI "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$prefix/share/cmake/"

  date -u +%FT%TZ >"$prefix/.complete"
}
# --- end of the library prefix -------------------------------------------------------------------------

mkdir -p "$cache"
if [ ! -f "$prefix/.complete" ]; then
  start=$(date +%s)
  if ! have_source_lists; then
    stamp "no Debian source lists: adding /etc/apt/sources.list.d/rootward-sources.sources and running apt-get update"
  fi
  stamp "building the library prefix $prefix"
  build_prefix
  stamp "library prefix built in $(( $(date +%s) - start )) s"
else
  stamp "library prefix $prefix (cached)"
fi
export ROOTWARD_WEB_PREFIX=$prefix

# --- the game ------------------------------------------------------------------------------------------
start=$(date +%s)
fresh=()
# Found paths are cached by CMake: another prefix needs a fresh configure.
if [ "$(cat build/web/.prefix 2>/dev/null)" != "$prefix" ]; then fresh=(--fresh); fi
cmake --preset web "${fresh[@]}" >/dev/null
echo "$prefix" >build/web/.prefix
cmake --build --preset web -j "${JOBS:-$(nproc)}"
stamp "game built in $(( $(date +%s) - start )) s: $root/build/web/site"

if [ "$build_only" -eq 1 ]; then exit 0; fi
if [ "$host" != 127.0.0.1 ] && [ "$host" != localhost ]; then
  stamp "on another device use this machine's address; installing and offline play need https there"
fi
exec python3 tools/web_serve.py --host "$host" --port "$port" "$root/build/web/site"
