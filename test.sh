#!/usr/bin/env bash
# Sets up, builds and runs every test: the whole suite in the normal build, the example game built and tested
# against the engine installed from it, a short fuzz run of the sprite loader, and the whole suite again with
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer. Tests that need a window run under a virtual X
# server. QM_FUZZ_SECONDS sets the length of the fuzz run (default 60).
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

qm_install_packages "${QM_BUILD_PACKAGES[@]}" "${QM_TEST_PACKAGES[@]}" "${QM_FUZZ_PACKAGES[@]}"
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset") # no reset between clients: a window opening then would fail

echo "=== Normal build"
qm_build "$QM_ROOT/build"
(cd "$QM_ROOT/build" && "${xvfb[@]}" ctest --output-on-failure -j "$(nproc)")

echo "=== Example game against the installed engine"
qm_example_leg "$QM_ROOT/build" "${xvfb[@]}"

echo "=== Fuzz build (clang): sprite loader"
CC=clang CXX=clang++ qm_build "$QM_ROOT/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_BUILD_FUZZERS=ON \
    -DQM_SANITIZE=ON -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCHMARKS=OFF
qm_fuzz_sprites "$QM_ROOT/build-fuzz" "${QM_FUZZ_SECONDS:-60}"

echo "=== Sanitizer build: the whole suite again"
qm_build "$QM_ROOT/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_SANITIZE=ON \
    -DQM_BUILD_BENCHMARKS=OFF
(cd "$QM_ROOT/build-asan" && qm_with_sanitizers "${xvfb[@]}" ctest --output-on-failure -j "$(nproc)")
