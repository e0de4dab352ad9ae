#!/usr/bin/env bash
# Sets up, builds and runs every test; tests that need a window run under a virtual X server.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

qm_install_packages "${QM_BUILD_PACKAGES[@]}" "${QM_TEST_PACKAGES[@]}"
qm_build "$QM_ROOT/build"

cd "$QM_ROOT/build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)"
