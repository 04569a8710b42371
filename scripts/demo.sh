#!/usr/bin/env bash
# Installs the packages, builds the demo programs, runs qorm_3rdlib and then
# opens the demo world (qorm_3rdlib_world) until its window is closed (Escape
# or the window's close button). Without a display the world runs under Xvfb
# for a bounded number of frames and the script exits 0 when it ends cleanly.
#
#    bash scripts/demo.sh [--frames N] [{key=value} ...]
#
# The arguments go to qorm_3rdlib_world: --frames N stops after N frames, and
# {key=value} settings override the engine's (e.g. {glContextVersion=3.3}).
# The world runs in build/demo/hub/qorm_3rdlib/run/ (where the panel host keeps
# imgui.ini) beside build/demo/shared -> prog/shared: the engine's default media
# root "../../../shared/mm/" is then the repository's. A run folder without an
# imgui.ini gets the demo's panel layout, prog/hub/qorm_3rdlib/imgui.ini (the
# panels side by side in the 1280x720 window); later runs keep the user's.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
FRAMES_WITHOUT_DISPLAY=120

scripts/install-deps.sh
scripts/setup-media.sh

# The folder and options of the test command's normal build, so the two share it.
export CCACHE_BASEDIR=$ROOT CCACHE_NOHASHDIR=true
cmake -S . -B build -G Ninja -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build -j "$(nproc)" --target qorm_3rdlib qorm_3rdlib_world
BIN=$ROOT/build/prog/hub/qorm_3rdlib

echo "== qorm_3rdlib"
"$BIN/qorm_3rdlib" </dev/null

echo "== qorm_3rdlib_world"
args=("$@")
mkdir -p build/demo/hub/qorm_3rdlib/run
ln -sfn ../../prog/shared build/demo/shared
cd build/demo/hub/qorm_3rdlib/run
[ -e imgui.ini ] || cp "$ROOT/prog/hub/qorm_3rdlib/imgui.ini" imgui.ini
if [ -n "${DISPLAY:-}" ]; then
  exec "$BIN/qorm_3rdlib_world" ${args[@]+"${args[@]}"}
fi
# No display: a virtual one, Mesa's software renderer, and a frame bound.
bounded=0
for a in "$@"; do [ "$a" = "--frames" ] && bounded=1; done
((bounded)) || args=(--frames "$FRAMES_WITHOUT_DISPLAY" ${args[@]+"${args[@]}"})
echo "No display: running the demo world for a bounded number of frames under Xvfb..."
export SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
xvfb-run -a -s "-screen 0 1280x1024x24" "$BIN/qorm_3rdlib_world" "${args[@]}" </dev/null
echo "The demo world ran and closed cleanly."
