#!/usr/bin/env bash
# Builds and plays or tests The Velmora on Debian 12.
#   ./velmora.sh play   install what is missing, build, start the game
#                       (further arguments go to the game: play --editor)
#   ./velmora.sh test   install what is missing, build, run every test
#   ./velmora.sh sanitize   the same with AddressSanitizer and UBSan, built into
#                           the build folder + "-asan"
# The build goes to $VELMORA_BUILD_DIR (default ~/.cache/velmora-build), never
# into the source tree; VELMORA_JOBS sets the compile jobs.
set -euo pipefail

SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BUILD=${VELMORA_BUILD_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora-build}
JOBS=${VELMORA_JOBS:-$(nproc)}

BUILD_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libgl-dev libpng-dev libjpeg-dev
    zlib1g-dev libvorbis-dev libfreetype-dev libx11-dev googletest libgtest-dev)
TEST_PACKAGES=(xvfb xauth xdotool imagemagick x11-utils libgl1-mesa-dri)
# The level editor's file dialog (velmora --editor).
PLAY_PACKAGES=(zenity)

install_missing() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    ((${#missing[@]} == 0)) && return 0
    local sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

build() {
    local options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "$@")
    [[ "${CI:-}" == "true" ]] && options+=(-DVELMORA_WERROR=ON)
    # CMake refuses a cache made for another checkout (a clone elsewhere built here before).
    grep -qxsF "CMAKE_HOME_DIRECTORY:INTERNAL=$SRC" "$BUILD/CMakeCache.txt" || rm -rf "$BUILD/CMakeCache.txt" "$BUILD/CMakeFiles"
    cmake -S "$SRC" -B "$BUILD" "${options[@]}"
    cmake --build "$BUILD" -j"$JOBS"
}

case "${1:-}" in
play)
    install_missing "${BUILD_PACKAGES[@]}" "${PLAY_PACKAGES[@]}"
    build
    exec "$BUILD/run/velmora" "${@:2}"
    ;;
test | sanitize)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    if [[ "$1" == sanitize ]]; then
        BUILD="$BUILD-asan"
        # -O1 -g1 halves the compile time; reports still name file and line.
        build -DVELMORA_SANITIZE=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1"
    else
        build
    fi
    # A private X server on a free display (or on VELMORA_XVFB_DISPLAY): the
    # game's window never shows on the desktop, and CI needs no display.
    display=(-a)
    [[ -n "${VELMORA_XVFB_DISPLAY:-}" ]] && display=(-n "$VELMORA_XVFB_DISPLAY")
    exec xvfb-run "${display[@]}" -s "-screen 0 1024x768x24 -nolisten tcp -noreset" \
        ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS"
    ;;
*)
    echo "usage: $0 play|test|sanitize" >&2
    exit 2
    ;;
esac
