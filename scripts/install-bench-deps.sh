#!/usr/bin/env bash
# Installs the Debian 12 packages of the reference libraries that only the
# benchmarks (engine/bench) compare against. CI does not need them; each
# benchmark builds its reference part only when CMake finds the package.
set -euo pipefail
PACKAGES=(
  libopencv-imgproc-dev
  libzmq3-dev
  libopenscenegraph-dev
)
exec "$(dirname "$0")/install-packages.sh" "${PACKAGES[@]}"
