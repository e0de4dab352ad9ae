#!/usr/bin/env bash
# Sets up, builds and starts the game: in its window where an X display answers, else in this terminal. Arguments go
# to the game: --window or --terminal to force one, --help. With --web it builds the game's web page into
# build-web/site/ and serves it on http://127.0.0.1:8000/ (--web --build-only: only builds).
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

if [ "${1:-}" = "--web" ]; then
    qm_install_packages fonts-3270 cmake emscripten python3
    qm_build_web "$QM_ROOT/build-web"
    [ "${2:-}" = "--build-only" ] && exit 0
    echo "Serving the game on http://127.0.0.1:8000/ (Ctrl+C stops)"
    exec python3 -m http.server 8000 --bind 127.0.0.1 --directory "$QM_ROOT/build-web/site"
fi

qm_install_packages "${QM_BUILD_PACKAGES[@]}"
qm_build "$QM_ROOT/build" "${QM_PLAY_OPTIONS[@]}"

cd "$QM_ROOT/build"
exec ./quillmote "$@"
