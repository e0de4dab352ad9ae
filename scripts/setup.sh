# Shared by play.sh and test.sh: installs missing Debian packages and builds into build/.
# Sourced, not run: the caller sets QM_PACKAGES and QM_BUILD_DIR first.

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

qm_build() {
    local build_dir=$1
    shift
    cmake -S "$QM_ROOT" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null || return 1
    cmake --build "$build_dir" -j "$(nproc)" || return 1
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
    (cd "$example_build" && "$@" ctest --output-on-failure -j "$(nproc)")
}

# A fuzz run of the sprite loader for the given seconds, grown from the seed corpus (fuzz/corpus, the test fixtures
# and the game's sprites). New corpus entries and crash files go to the build folder, never into the sources.
qm_fuzz_sprites() {
    local build_dir=$1 seconds=$2
    mkdir -p "$build_dir/fuzz-corpus" "$build_dir/fuzz-artifacts"
    "$build_dir/fuzz/SpriteFuzzer" -dict="$QM_ROOT/fuzz/sprite.dict" -max_len=16384 -rss_limit_mb=1024 \
        -malloc_limit_mb=64 -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build_dir/fuzz-artifacts/" "$build_dir/fuzz-corpus" "$QM_ROOT/fuzz/corpus" \
        "$QM_ROOT/tests/fixtures/sprites" "$QM_ROOT/Sprites"
}

QM_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QM_BUILD_PACKAGES=(build-essential cmake pkg-config libsfml-dev fonts-3270)
QM_TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick)
# The fuzz build: clang and its sanitizer and libFuzzer runtimes (the sanitizer build itself uses gcc's).
QM_FUZZ_PACKAGES=(clang libclang-rt-dev)
