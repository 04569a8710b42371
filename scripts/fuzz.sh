#!/usr/bin/env bash
# Builds the libFuzzer targets of engine/fuzz with clang and AddressSanitizer
# in build-fuzz/ and runs each for a bounded time, starting from its seed
# corpus (engine/fuzz/<target>_seeds/). New inputs collect in
# build-fuzz/corpus/<target>/; a crash, leak, hang (10 s per input) or
# sanitizer report fails the script and leaves its input in build-fuzz/.
# NYRA_FUZZ_BUILD_DIR names another build folder configured with
# -DNYRA_BUILD_FUZZ=ON and clang (the test script's AddressSanitizer+UBSan
# build); the targets are then built and run there.
# With 0 seconds each target only runs its seed corpus once (deterministic:
# what CI runs).
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
SECONDS_PER_TARGET=${1:-60}
shift || true
JOBS=${JOBS:-4}
# clang 16: the engine's C++20 needs it (clang 14 lacks std::source_location).
CXX_FUZZ=${NYRA_FUZZ_CXX:-clang++-16}
if ! command -v "$CXX_FUZZ" >/dev/null; then
  scripts/install-deps.sh
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends clang-16 libclang-rt-16-dev llvm-16 </dev/null
fi

TARGETS=("$@")
if ((${#TARGETS[@]} == 0)); then
  for src in engine/fuzz/fuzz_*.cpp; do TARGETS+=("$(basename "$src" .cpp)"); done
fi

BUILD=${NYRA_FUZZ_BUILD_DIR:-build-fuzz}
if [ -z "${NYRA_FUZZ_BUILD_DIR:-}" ]; then
  scripts/setup-media.sh # the build reads the icon list it puts into the media root
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER="$CXX_FUZZ" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DNYRA_BUILD_FUZZ=ON -DNYRA_SANITIZE=address -DNYRA_BUILD_TESTS=OFF -DNYRA_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD" -j "$JOBS" --target "${TARGETS[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-$(command -v llvm-symbolizer-16 || true)}
export LSAN_OPTIONS="suppressions=$ROOT/.ci/lsan.supp:print_suppressions=0"
for t in "${TARGETS[@]}"; do
  corpus=$BUILD/corpus/$t
  mkdir -p "$corpus"
  if [ "$SECONDS_PER_TARGET" = 0 ]; then
    echo "== $t: seeds"
    (cd "$BUILD" && "./engine/fuzz/$t" -runs=0 -timeout=10 -rss_limit_mb=2048 "$ROOT/engine/fuzz/${t}_seeds" </dev/null)
  else
    echo "== $t: $SECONDS_PER_TARGET s"
    (cd "$BUILD" && "./engine/fuzz/$t" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 "corpus/$t" "$ROOT/engine/fuzz/${t}_seeds" </dev/null)
  fi
done
echo "All fuzz targets ran clean."
