#!/usr/bin/env bash
# Installs the packages, builds the engine and runs every test: the normal
# build (GCC, as the demo and users build it) compiles everything but the
# engine's test programs and runs the demo programs' tests; every engine test
# runs in the AddressSanitizer+UndefinedBehaviorSanitizer build, the threaded
# ones also in the ThreadSanitizer build. GL tests run under Xvfb with
# Mesa's software renderer. Fails when a build or a test fails, when a
# sanitizer reports, or when no test ran.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=$(nproc)

# Each stage's time, printed at the end of the run (also when a stage fails):
# wall-clock seconds and the processor seconds its programs used.
STAGES=()
TIMES_FILE=$(mktemp)
child_cpu() { # sets CPU_NOW: user+system seconds of this shell's finished children so far
  local u s
  # times must run in this shell, not in a $(...) subshell, whose children are others.
  times >"$TIMES_FILE"
  { read -r _ _; read -r u s; } <"$TIMES_FILE"
  CPU_NOW=$(awk -v u="$u" -v s="$s" 'function sec(t) { split(t, a, "m"); return a[1] * 60 + a[2] }
    BEGIN { printf "%d", sec(u) + sec(s) }')
}
child_cpu
STAGE_T=$SECONDS STAGE_CPU=$CPU_NOW
stage_done() { # <name>: the time since the previous stage ended
  child_cpu
  STAGES+=("$(printf '%-20s %6d s wall %6d s cpu' "$1" $((SECONDS - STAGE_T)) $((CPU_NOW - STAGE_CPU)))")
  STAGE_T=$SECONDS STAGE_CPU=$CPU_NOW
}
print_stages() {
  echo "== Stage times ($JOBS jobs):"
  local s
  for s in "${STAGES[@]}"; do echo "   $s"; done
  child_cpu
  echo "   $(printf '%-20s %6d s wall %6d s cpu' total "$SECONDS" "$CPU_NOW")"
}
trap 'print_stages; rm -f "$TIMES_FILE"' EXIT

scripts/check-leaf-headers.sh # leaf headers stay free of engine includes; needs no build
scripts/install-deps.sh
scripts/setup-media.sh
stage_done install

# The README's first command as a newcomer without a display runs it: builds the
# demo programs in the normal build's folder and runs them (the world under Xvfb,
# a bounded number of frames).
env -u DISPLAY bash scripts/demo.sh </dev/null
stage_done demo

# ccache: paths relative to the checkout, so a warm cache serves any clone on this machine.
export CCACHE_BASEDIR=$ROOT CCACHE_NOHASHDIR=true

export SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
# Each test is a process of its own with a small window: Mesa's software
# renderer draws on the calling thread (no worker threads to start per process,
# a seventh less processor time) and SDL starts no sound-device watcher. Fewer
# threads also leave less for LeakSanitizer to stop at every exit.
export LP_NUM_THREADS=0 SDL_AUDIODRIVER=dummy
# Mesa's shader disk cache, in the build folder rather than $HOME: every GL test
# process compiles the same shaders, and a cached one loads in a fraction of the
# time llvmpipe takes to compile it (a core-profile test's processor time falls
# from 5-12 s to about 2 s under AddressSanitizer). Processes share it safely.
export MESA_SHADER_CACHE_DISABLE=false MESA_SHADER_CACHE_DIR=$ROOT/build/mesa-shader-cache
# intercept_tls_get_addr=0: the sanitizer runtime (LLVM 16) records each
# thread's dynamically allocated TLS blocks by guessing their bounds from the 16
# bytes in front of a block that starts 16 bytes into a page (the layout of
# glibc 2.19). Glibc 2.36 takes these blocks from malloc, so whenever a block
# lands at that offset the guess reads ASan's own chunk header instead (start =
# the allocation's stack id, a small number; size = a huge one): LeakSanitizer then
# scans that range at exit and its tracer dies of a segmentation fault (seen on
# the block of libLLVM, which Mesa's software driver loads). Without the interception the blocks are still
# scanned: ld.so allocates them, and LeakSanitizer counts everything ld.so
# allocates as reachable (use_ld_allocations). ThreadSanitizer makes the same
# guess to clear the shadow of a new block; the blocks come from its malloc,
# whose shadow is already clear.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$ROOT/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$ROOT/.ci/ubsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/.ci/tsan.supp:intercept_tls_get_addr=0"

XVFB=(xvfb-run -a -s "-screen 0 1280x1024x24")

run_suite() { # <build dir> <targets> <ctest selection> <cmake options...>
  local dir=$1 targets=$2 select=$3; shift 3
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  # shellcheck disable=SC2086 # a list of targets
  cmake --build "$dir" -j "$JOBS" --target $targets
  stage_done "$dir: build"
  # shellcheck disable=SC2086 # ctest options
  if ctest --test-dir "$dir" $select -N | grep -q "Total Tests: 0"; then
    echo "== $dir: no tests in this build"
    return 0
  fi
  # shellcheck disable=SC2086 # ctest options
  "${XVFB[@]}" ctest --test-dir "$dir" $select --output-on-failure --no-tests=error -j "$JOBS" </dev/null
  stage_done "$dir: tests"
}

# The normal build (GCC) builds the engine, the benchmarks and the programs, and
# runs the demo programs' tests (their link check needs a library of single
# units). The engine's tests run in the sanitizer builds: a second, uninstrumented
# run of the whole suite would double the test time and find nothing more. The
# sanitizer builds use clang, which compiles instrumented code in about half
# GCC's time, and build only the test programs; the AddressSanitizer+UBSan build
# also builds the libFuzzer targets, so the engine is compiled once for both.
SAN_CXX=(-DCMAKE_CXX_COMPILER=clang++-16 -DNYRA_BUILD_BENCH=OFF)
# Line tables only: the test reports need no more, and full debug info costs GCC a
# quarter of its compile time.
run_suite build nyra_programs "-L demo" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
run_suite build-asan "nyra_tests nyra_fuzz" "" "${SAN_CXX[@]}" -DNYRA_SANITIZE=address,undefined -DNYRA_BUILD_FUZZ=ON
# ThreadSanitizer needs a fixed address-space layout on kernels with high mmap entropy.
SETARCH=(); setarch "$(uname -m)" -R true 2>/dev/null && SETARCH=(setarch "$(uname -m)" -R)
XVFB=("${SETARCH[@]}" "${XVFB[@]}")
run_suite build-tsan nyra_tests "" "${SAN_CXX[@]}" -DNYRA_SANITIZE=thread
# Every fuzz target over its seed corpus, once: deterministic, so a run never
# fails on a random find (scripts/fuzz.sh with a time is the real search).
JOBS=$JOBS NYRA_FUZZ_BUILD_DIR=build-asan scripts/fuzz.sh 0
stage_done "build-fuzz: seeds"
echo "All test suites passed."
