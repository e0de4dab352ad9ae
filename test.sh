#!/usr/bin/env bash
# Sets up, builds and runs every test: the whole suite in the normal build, the engine built inside a game's project
# that makes strict warnings errors, the example game built and tested against the engine installed from it, the
# core's and the game library's tests as Windows programs under wine, the game built for the web and played in
# headless Chromium, short fuzz runs of the sprite loader and of the world, the whole suite again with
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer (with a monkey test on the real game), and the normal
# build's suite once more on Debian sid against SFML 3 (scripts/sid-leg.sh). Tests that need a window run under a
# virtual X server. QM_FUZZ_SECONDS sets the length of each fuzz run (default 60), QM_MONKEY_SECONDS that of the
# monkey (default 120).
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

qm_install_packages "${QM_BUILD_PACKAGES[@]}" "${QM_TEST_PACKAGES[@]}" "${QM_FUZZ_PACKAGES[@]}" \
    "${QM_WINDOWS_PACKAGES[@]}" "${QM_WEB_PACKAGES[@]}"
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset") # no reset between clients: a window opening then would fail

echo "=== Normal build"
# Configured first as ./play.sh leaves it: the suite's own options must win over whatever the folder holds.
qm_configure "$QM_ROOT/build" "${QM_PLAY_OPTIONS[@]}" >/dev/null
qm_build "$QM_ROOT/build" "${QM_SUITE_OPTIONS[@]}"
(cd "$QM_ROOT/build" && "${xvfb[@]}" "${QM_CTEST[@]}")

echo "=== The engine added with add_subdirectory to a game's project under -Wshadow -Wconversion -Werror"
cmake -S "$QM_ROOT/tests/consumer" -B "$QM_ROOT/build-consumer" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$QM_ROOT/build-consumer" -j "$(nproc)"

echo "=== Example game against the installed engine"
qm_example_leg "$QM_ROOT/build" "${xvfb[@]}"

echo "=== Windows build (mingw-w64, tests under wine): the core and the game library"
qm_windows_leg "$QM_ROOT/build-windows"

echo "=== Web build (Emscripten): the game played end to end in headless Chromium"
qm_web_leg "$QM_ROOT/build-web"

echo "=== Fuzz build (clang): sprite loader, the world, then the recording reader"
CC=clang CXX=clang++ qm_build "$QM_ROOT/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${QM_SUITE_OPTIONS[@]}" \
    -DQM_BUILD_FUZZERS=ON -DQM_SANITIZE=ON -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCHMARKS=OFF
qm_fuzz_sprites "$QM_ROOT/build-fuzz" "${QM_FUZZ_SECONDS:-60}"
qm_fuzz_world "$QM_ROOT/build-fuzz" "${QM_FUZZ_SECONDS:-60}"
qm_fuzz_recordings "$QM_ROOT/build-fuzz" "${QM_FUZZ_SECONDS:-60}"

echo "=== Sanitizer build: the whole suite again"
qm_build "$QM_ROOT/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${QM_SUITE_OPTIONS[@]}" -DQM_SANITIZE=ON \
    -DQM_BUILD_BENCHMARKS=OFF -DQM_WARNINGS_AS_ERRORS=OFF
(cd "$QM_ROOT/build-asan" && qm_with_sanitizers "${xvfb[@]}" "${QM_CTEST[@]}")

echo "=== Debian sid: the normal build and its whole suite against SFML 3"
"$QM_ROOT/scripts/sid-leg.sh"
