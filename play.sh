#!/usr/bin/env bash
# Sets up, builds and starts the game.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

qm_install_packages "${QM_BUILD_PACKAGES[@]}"
qm_build "$QM_ROOT/build" -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCHMARKS=OFF

if [ -z "${DISPLAY:-}" ]; then
    echo "Quillmote is built (build/quillmote) but there is no X display to open its window on."
    echo "Run ./play.sh from a desktop session, or start it under a virtual display: xvfb-run ./play.sh"
    exit 1
fi
cd "$QM_ROOT/build"
exec ./quillmote
