#!/usr/bin/env bash
# Installs the Debian 12 packages the engine, its tests and its demo need.
set -euo pipefail
PACKAGES=(
  g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libglew-dev libassimp-dev
  libboost-dev libboost-system-dev libboost-thread-dev libboost-regex-dev libboost-date-time-dev
  libfmt-dev libstb-dev libhowardhinnant-date-dev libeigen3-dev libglm-dev libimgui-dev
  ccache xvfb xauth libgl1-mesa-dri libegl-mesa0 mesa-utils socat fonts-liberation fonts-dejavu-core
  clang libclang-rt-14-dev
  libfftw3-dev libcgal-dev libgeographiclib-dev
  clang-16 libclang-rt-16-dev llvm-16
  libnanoflann-dev
  lld
)
# Debian's npm, unless a Node.js install brings its own (scripts/setup-media.sh uses it).
command -v npm >/dev/null || PACKAGES+=(npm)
exec "$(dirname "$0")/install-packages.sh" "${PACKAGES[@]}"
