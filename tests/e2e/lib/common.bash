# Shared helpers of the end-to-end tests: run the real game under the X display
# in $DISPLAY with a fresh HOME, wait for its lines, find its window, quit it.
# Sourced by tests/e2e/*.sh, which are called as: script <velmora binary> <source dir>.

set -euo pipefail

VELMORA_BIN=${1:?usage: $0 <velmora binary> <source dir>}
VELMORA_SRC=${2:?usage: $0 <velmora binary> <source dir>}

# Without a display, run this very script under a private Xvfb (-noreset: the
# server must not restart when the game, its only lasting client, quits).
if [[ -z "${DISPLAY:-}" ]]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" bash "$0" "$@"
fi

unset VELMORA_HEADLESS
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/velmora-e2e.XXXXXX")
export HOME="$E2E_TMP/home"
mkdir -p "$HOME"
GAME_PID=""

cleanup() {
    if [[ -n "$GAME_PID" ]] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill "$GAME_PID" 2>/dev/null || true
        wait "$GAME_PID" 2>/dev/null || true
    fi
    rm -rf "$E2E_TMP"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for f in "$E2E_TMP"/run*.out; do
        [[ -f "$f" ]] && { echo "--- $f" >&2; tail -n 40 "$f" >&2; }
    done
    exit 1
}

# start_game <n>: starts the game, its output in $E2E_TMP/run<n>.out.
start_game() {
    GAME_OUT="$E2E_TMP/run$1.out"
    "$VELMORA_BIN" >"$GAME_OUT" 2>&1 &
    GAME_PID=$!
}

# wait_for_line <text> <seconds>: until the game's output holds the line.
wait_for_line() {
    local deadline=$((SECONDS + $2))
    until grep -qxF -- "$1" "$GAME_OUT"; do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before printing '$1'"
        ((SECONDS < deadline)) || fail "no line '$1' within $2 s"
        sleep 0.1
    done
}

# find_window: sets GAME_WIN to the game's window.
find_window() {
    local deadline=$((SECONDS + 10))
    GAME_WIN=""
    until [[ -n "$GAME_WIN" ]]; do
        GAME_WIN=$(xdotool search --all --pid "$GAME_PID" --name "^The Velmora$" 2>/dev/null | head -n 1 || true)
        [[ -n "$GAME_WIN" ]] && break
        ((SECONDS < deadline)) || fail "no window titled 'The Velmora'"
        sleep 0.2
    done
}

# wait_for_exit <seconds>: until the game has ended; its exit code in GAME_RC,
# or returns 1 when it still runs after that long.
wait_for_exit() {
    local deadline=$((SECONDS + $1))
    while kill -0 "$GAME_PID" 2>/dev/null; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
    GAME_RC=0
    wait "$GAME_PID" || GAME_RC=$?
    GAME_PID=""
}

# quit_with_alt_f4: left Alt + F4 to the window; the game must end with 0.
# Both keys stay down until it has gone, so a frame of any length sees them;
# they are let go in any case, as the display may serve the next test.
quit_with_alt_f4() {
    find_window
    xdotool windowfocus --sync "$GAME_WIN" 2>/dev/null || xdotool windowfocus "$GAME_WIN" || true
    xdotool keydown Alt_L
    xdotool keydown F4
    local ended=0
    wait_for_exit 30 || ended=$?
    xdotool keyup F4 2>/dev/null || true
    xdotool keyup Alt_L 2>/dev/null || true
    ((ended == 0)) || fail "the game did not end within 30 s of Alt+F4"
    [[ $GAME_RC -eq 0 ]] || fail "exit code $GAME_RC after Alt+F4"
}
