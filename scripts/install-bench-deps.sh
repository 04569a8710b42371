#!/usr/bin/env bash
# Installs the Debian 12 packages of the benchmarks' reference libraries.
# CI does not run it: each benchmark builds its reference part only when
# CMake finds the library (and says so when it does not).
set -euo pipefail
PACKAGES=(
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
