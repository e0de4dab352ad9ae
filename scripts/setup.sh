# Shared by play.sh, test.sh and scripts/sid-leg.sh (which sources it inside the sid root too). Sourced, not run, with
# nothing to set first: it sets QM_ROOT and the Debian package lists (the QM_*_PACKAGES arrays at the end), and
# defines the steps the scripts share: installing missing packages, building into a given folder, running a command
# with the sanitizers' settings, and the example, fuzz and Windows legs.

qm_missing_packages() {
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            echo "$package"
        fi
    done
}

qm_install_packages() {
    local missing
    missing=$(qm_missing_packages "$@")
    [ -z "$missing" ] && return 0
    echo "Installing Debian packages: $(echo $missing | tr '\n' ' ')"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Please install as root: apt-get install $missing"; return 1; }
        sudo="sudo"
    fi
    $sudo apt-get update -qq || return 1
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing || return 1
}

# Of the configure step's output only the line naming the SFML, compiler and CMake that the build uses.
# Where ccache is installed (the test set-up installs it) compilations are cached outside the checkout, in ccache's
# own folder, with paths relative to the checkout: a fresh clone on the same machine compiles only what changed.
qm_configure() {
    local build_dir=$1
    shift
    local configured launcher=()
    if command -v ccache >/dev/null; then
        export CCACHE_BASEDIR=$QM_ROOT
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    configured=$(cmake -S "$QM_ROOT" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "$@") || return 1
    # A build of the core alone (the Windows leg's) names no SFML: that is no failure.
    grep "^-- Building against" <<<"$configured" || true
}

qm_build() {
    qm_configure "$@" || return 1
    cmake --build "$1" -j "$(nproc)" || return 1
}


# Runs a command with the sanitizers set to stop at the first finding and to report leaks, except those of the
# system's graphics libraries listed in tests/lsan.supp. Mesa's software GL driver is preloaded so that it stays
# mapped until the leak check: unloaded, its blocks could not be told from ours (see tests/lsan.supp).
qm_with_sanitizers() {
    local preload=${LD_PRELOAD:-} driver=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
    [ -f "$driver" ] && preload=$driver${preload:+:$preload}
    ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:strict_string_checks=1:verify_asan_link_order=0 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        LSAN_OPTIONS=suppressions=$QM_ROOT/tests/lsan.supp:print_suppressions=0 \
        LD_PRELOAD=$preload \
        "$@"
}

# Installs the engine built in the given folder into a prefix inside it, then builds the example game against that
# install as a project of its own and runs its tests, the rest of the arguments wrapping ctest (a virtual X server).
qm_example_leg() {
    local build_dir=$1
    shift
    local prefix=$build_dir/example-install example_build=$build_dir/example-build
    rm -rf "$prefix" "$example_build"
    cmake --install "$build_dir" --prefix "$prefix" >/dev/null || return 1
    cmake -S "$QM_ROOT/examples/letterfall" -B "$example_build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_PREFIX_PATH="$prefix" >/dev/null || return 1
    cmake --build "$example_build" -j "$(nproc)" || return 1
    (cd "$example_build" && "$@" "${QM_CTEST[@]}")
}

# The fuzz runs' AddressSanitizer settings. A freed block stays poisoned while 16 MB more are freed, far more than one
# input frees, so a use after free within an input is still caught; the default 256 MB made every allocation land on
# fresh pages, a fifth of the world target's time spent in page faults.
QM_FUZZ_ASAN_OPTIONS=quarantine_size_mb=16

# A fuzz run of the sprite loader for the given seconds, grown from the seed corpus (fuzz/corpus, the test fixtures
# and the game's sprites). New corpus entries and crash files go to the build folder, never into the sources.
qm_fuzz_sprites() {
    local build_dir=$1 seconds=$2
    mkdir -p "$build_dir/fuzz-corpus" "$build_dir/fuzz-artifacts"
    ASAN_OPTIONS=$QM_FUZZ_ASAN_OPTIONS "$build_dir/fuzz/SpriteFuzzer" -dict="$QM_ROOT/fuzz/sprite.dict" \
        -max_len=16384 -rss_limit_mb=1024 -malloc_limit_mb=64 -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build_dir/fuzz-artifacts/" "$build_dir/fuzz-corpus" "$QM_ROOT/fuzz/corpus" \
        "$QM_ROOT/tests/fixtures/sprites" "$QM_ROOT/Sprites"
}

# A fuzz run of the world for the given seconds, grown from fuzz/corpus-world; new entries and crash files go to the
# build folder too.
qm_fuzz_world() {
    local build_dir=$1 seconds=$2
    mkdir -p "$build_dir/fuzz-corpus-world" "$build_dir/fuzz-artifacts"
    ASAN_OPTIONS=$QM_FUZZ_ASAN_OPTIONS "$build_dir/fuzz/WorldFuzzer" -max_len=4096 -rss_limit_mb=1024 \
        -malloc_limit_mb=64 -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build_dir/fuzz-artifacts/world-" "$build_dir/fuzz-corpus-world" "$QM_ROOT/fuzz/corpus-world"
}

# A fuzz run of the recording reader for the given seconds, grown from fuzz/corpus-recording.
qm_fuzz_recordings() {
    local build_dir=$1 seconds=$2
    mkdir -p "$build_dir/fuzz-corpus-recording" "$build_dir/fuzz-artifacts"
    ASAN_OPTIONS=$QM_FUZZ_ASAN_OPTIONS "$build_dir/fuzz/RecordingFuzzer" -max_len=8192 -rss_limit_mb=1024 \
        -malloc_limit_mb=64 -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build_dir/fuzz-artifacts/recording-" "$build_dir/fuzz-corpus-recording" \
        "$QM_ROOT/fuzz/corpus-recording"
}

# The core, the game library and their tests built as Windows programs with mingw-w64 and run under wine, in the
# wine prefix that the toolchain file keeps in the build folder. The prefix is made on the first run (about twenty
# seconds). Whatever happens, no wine process of that prefix outlives the leg: a server left behind would hold the
# prefix and slow the machine.
qm_windows_leg() (
    build_dir=$1
    started=$SECONDS
    wineserver=/usr/lib/wine/wineserver
    [ -x "$wineserver" ] || wineserver=$(command -v wineserver) || { echo "wineserver not found"; exit 1; }
    trap 'WINEPREFIX="$build_dir/wine-prefix" "$wineserver" -k 2>/dev/null || true' EXIT
    trap 'exit 130' INT TERM
    echo "Compiler: $(x86_64-w64-mingw32-g++-posix --version | head -n 1)," \
        "Debian package $(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)"
    qm_build "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$QM_ROOT/cmake/mingw-w64-x86_64.cmake" "${QM_SUITE_OPTIONS[@]}" \
        -DQM_BUILD_BENCHMARKS=OFF -DQM_WARNINGS_AS_ERRORS=OFF || exit 1
    # Under wine a test program now and then fails to start (seen once in a whole run: no output at all, 0.06 s), so
    # a failed test runs once more; one that fails twice fails the leg.
    (cd "$build_dir" && "${QM_CTEST[@]}" --repeat until-pass:2) || exit 1
    echo "Windows leg: $((SECONDS - started)) s"
)

# The web build: the core, the game and the page's window system built with Debian's Emscripten into a static site
# in <build folder>/site (or, given another project's folder, what that project builds). Debian's em++ finds its
# JavaScript tools (acorn) only through NODE_PATH.
qm_build_web() {
    local build_dir=$1 source_dir=${2:-$QM_ROOT}
    NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} emcmake cmake -S "$source_dir" -B "$build_dir" \
        -DCMAKE_BUILD_TYPE=Release "${QM_SUITE_OPTIONS[@]}" -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCHMARKS=OFF \
        -DQM_WARNINGS_AS_ERRORS=OFF >/dev/null || return 1
    NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} cmake --build "$build_dir" -j "$(nproc)" || return 1
}

# The game played end to end in a headless Chromium from the site built in the given folder, its picture checked for
# leftovers of earlier glyphs at two sizes and two pixel ratios, and its log's copy in the console; then the example
# game, a program that floods its log and one that logs its key presses, built for the web (in <folder>-letterfall),
# started there; each test serves its site itself. puppeteer-core comes from npm at the version pinned in
# tests/web/package-lock.json.
qm_web_leg() (
    build_dir=$1
    started=$SECONDS
    qm_build_web "$build_dir" || exit 1
    qm_build_web "$build_dir-letterfall" "$QM_ROOT/tests/web/letterfall" || exit 1
    # npm comes with Node.js from elsewhere than Debian, which conflicts with Debian's npm package.
    command -v npm >/dev/null || qm_install_packages npm || exit 1
    cd "$QM_ROOT/tests/web" || exit 1
    npm ci --no-audit --no-fund --loglevel=error || exit 1
    QM_WEB_SITE="$build_dir/site" node play-in-browser.test.js || exit 1
    QM_WEB_SITE="$build_dir/site" node slivers.test.js || exit 1
    QM_WEB_SITE="$build_dir/site" QM_WEB_LOG_FLOOD_SITE="$build_dir-letterfall/log-flood/site" node console.test.js ||
        exit 1
    QM_WEB_SITE="$build_dir-letterfall/letterfall/site" node letterfall.test.js || exit 1
    QM_WEB_SITE="$build_dir-letterfall/key-repeat/site" node key-repeat.test.js || exit 1
    echo "Web leg: $((SECONDS - started)) s"
)

QM_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# A build folder keeps the options it was last configured with, so each build names all of them: the whole suite's,
# which the other legs change where they differ (a later -D wins), and ./play.sh's, the game alone.
QM_SUITE_OPTIONS=(-DQM_BUILD_TESTS=ON -DQM_BUILD_BENCHMARKS=ON -DQM_SANITIZE=OFF -DQM_BUILD_FUZZERS=OFF
    -DQM_WARNINGS_AS_ERRORS=ON)
QM_PLAY_OPTIONS=(-DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCHMARKS=OFF -DQM_SANITIZE=OFF -DQM_BUILD_FUZZERS=OFF)
# ctest as every leg runs it: a folder without tests (one configured by ./play.sh, say) fails rather than passing with
# "No tests were found!!!".
QM_CTEST=(ctest --output-on-failure --no-tests=error -j "$(nproc)")
# The window reads and clips its back buffer through OpenGL itself, so it needs GL's headers whatever SFML needs, and
# asks the X server whether it answers, has GLX and makes a context before SFML opens it (CMake finds GLX only with
# libOpenGL beside it); the terminal draws with ncursesw.
QM_BUILD_PACKAGES=(build-essential cmake pkg-config libsfml-dev libgl-dev libopengl-dev libx11-dev libncurses-dev
    fonts-3270)
QM_TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick tmux openbox
    wmctrl ccache weston xwayland x11-utils)
# The fuzz build: clang and its sanitizer and libFuzzer runtimes (the sanitizer build itself uses gcc's).
QM_FUZZ_PACKAGES=(clang libclang-rt-dev)
# The Windows build of the core: the cross compiler whose runtime has threads, and wine to run its tests.
QM_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine64)
# The web build and its browser test: Emscripten, Chromium to drive, python3 to serve the page (npm: qm_web_leg).
QM_WEB_PACKAGES=(emscripten chromium python3)
