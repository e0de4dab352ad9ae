#!/usr/bin/env bash
# Sets up, builds and starts the game: in its window where an X display answers, else in this terminal. Arguments go
# to the game: --window or --terminal to force one, --help.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

qm_install_packages "${QM_BUILD_PACKAGES[@]}"
qm_build "$QM_ROOT/build" -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCHMARKS=OFF

cd "$QM_ROOT/build"
exec ./quillmote "$@"
