#!/usr/bin/env bash
# Makes the demo's sky-box image when it is missing (scripts/make_skybox_image.cpp)
# and fills the media root's fonts/ folder (prog/shared/mm/fonts), which the panel
# host reads at run time and the build reads for the icon name table:
#   arial.ttf, cour.ttf                    Liberation Sans / Mono (fonts-liberation)
#   UbuntuMono-R.ttf, UbuntuMono-B.ttf     DejaVu Sans Mono / Bold (fonts-dejavu-core)
#   fa-solid-900.ttf, metadata/icons.yml   @fortawesome/fontawesome-free, pinned below
# The npm package is fetched once with `npm pack` into a cache folder outside the
# source tree and checked against its pinned SHA-256 before anything is unpacked.
# Does nothing when every file is there already.
set -euo pipefail
cd "$(dirname "$0")/.."
FONTS=$PWD/prog/shared/mm/fonts

FA_PACKAGE=@fortawesome/fontawesome-free
FA_VERSION=6.1.1
FA_SHA256=794bbd6160029892b43e2092487a3ce19ebe823d85e42d0d2b54878feeb8f9d5
CACHE=${NYRA_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/nyra}/npm

SYSTEM_FONTS=(
  "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf arial.ttf"
  "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf cour.ttf"
  "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf UbuntuMono-R.ttf"
  "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf UbuntuMono-B.ttf"
)

# The demo's sky-box image, made by our own generator (stb's writer) when missing.
SKYBOX=$PWD/prog/shared/mm/images/skyboxes/sky_mountains+6.jpg
if [ ! -s "$SKYBOX" ]; then
  gen=$(mktemp -d)
  g++ -O2 -o "$gen/make_skybox_image" scripts/make_skybox_image.cpp $(pkg-config --cflags --libs stb)
  mkdir -p "$(dirname "$SKYBOX")"
  "$gen/make_skybox_image" "$SKYBOX.part" && mv "$SKYBOX.part" "$SKYBOX"
  rm -rf "$gen"
fi

mkdir -p "$FONTS/metadata"
for pair in "${SYSTEM_FONTS[@]}"; do
  read -r src dst <<<"$pair"
  [ -s "$FONTS/$dst" ] && continue
  if [ ! -s "$src" ]; then
    echo "ERROR: $0: $src is missing; run scripts/install-deps.sh first" >&2
    exit 1
  fi
  cp "$src" "$FONTS/$dst.part" && mv "$FONTS/$dst.part" "$FONTS/$dst"
done

if [ -s "$FONTS/fa-solid-900.ttf" ] && [ -s "$FONTS/metadata/icons.yml" ]; then
  exit 0
fi

tarball=$CACHE/fortawesome-fontawesome-free-$FA_VERSION.tgz
if [ ! -s "$tarball" ] || ! echo "$FA_SHA256  $tarball" | sha256sum -c --status; then
  mkdir -p "$CACHE"
  rm -f "$tarball"
  (cd "$CACHE" && npm pack --silent "$FA_PACKAGE@$FA_VERSION" >/dev/null </dev/null)
fi
if ! echo "$FA_SHA256  $tarball" | sha256sum -c --status; then
  echo "ERROR: $0: $tarball does not match its pinned SHA-256" >&2
  exit 1
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
tar -xzf "$tarball" -C "$tmp" package/webfonts/fa-solid-900.ttf package/metadata/icons.yml
# Move into place last, so an interrupted run leaves no half-written file behind.
cp "$tmp/package/webfonts/fa-solid-900.ttf" "$FONTS/fa-solid-900.ttf.part"
cp "$tmp/package/metadata/icons.yml" "$FONTS/metadata/icons.yml.part"
mv "$FONTS/fa-solid-900.ttf.part" "$FONTS/fa-solid-900.ttf"
mv "$FONTS/metadata/icons.yml.part" "$FONTS/metadata/icons.yml"
echo "Media fonts set up in $FONTS..."
