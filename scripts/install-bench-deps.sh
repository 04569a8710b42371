#!/usr/bin/env bash
# Installs the Debian 12 packages of the reference libraries that only the
# benchmarks (engine/bench) compare against. CI does not need them; each
# benchmark builds its reference part only when CMake finds the package.
set -euo pipefail
PACKAGES=(
  libopencv-imgproc-dev
  libzmq3-dev
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
fi
