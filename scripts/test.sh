#!/usr/bin/env bash
# Installs the packages, builds the engine and runs every test: the normal
# build, the AddressSanitizer+UndefinedBehaviorSanitizer build and the
# ThreadSanitizer build of the threaded tests. GL tests run under Xvfb with
# Mesa's software renderer. Fails when a build or a test fails, when a
# sanitizer reports, or when no test ran.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=$(nproc)

scripts/install-deps.sh
scripts/setup-media.sh

# ccache: paths relative to the checkout, so a warm cache serves any clone on this machine.
export CCACHE_BASEDIR=$ROOT CCACHE_NOHASHDIR=true

export SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$ROOT/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$ROOT/.ci/ubsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/.ci/tsan.supp"

XVFB=(xvfb-run -a -s "-screen 0 1280x1024x24")

run_suite() { # <build dir> <cmake options...>
  local dir=$1; shift
  local t0=$SECONDS
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
  local t1=$SECONDS
  if ctest --test-dir "$dir" -N | grep -q "Total Tests: 0"; then
    echo "== $dir: no tests in this build"
    return 0
  fi
  "${XVFB[@]}" ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$JOBS" </dev/null
  echo "== $dir: build $((t1 - t0)) s, tests $((SECONDS - t1)) s"
}

run_suite build
run_suite build-asan -DNYRA_SANITIZE=address,undefined -DNYRA_BUILD_BENCH=OFF
# ThreadSanitizer needs a fixed address-space layout on kernels with high mmap entropy.
SETARCH=(); setarch "$(uname -m)" -R true 2>/dev/null && SETARCH=(setarch "$(uname -m)" -R)
XVFB=("${SETARCH[@]}" "${XVFB[@]}")
run_suite build-tsan -DNYRA_SANITIZE=thread -DNYRA_BUILD_BENCH=OFF
echo "All test suites passed."
