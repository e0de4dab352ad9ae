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

QM_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QM_BUILD_PACKAGES=(build-essential cmake pkg-config libsfml-dev fonts-3270)
QM_TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick)
