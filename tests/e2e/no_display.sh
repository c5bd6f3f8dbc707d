# Without a usable display the game says so and ends with exit code 1 instead
# of running unseen for ever.
set -euo pipefail
VELMORA_BIN=${1:?usage: $0 <velmora binary> <source dir>}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/velmora-e2e.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home"

# A display number with no server behind it.
n=1999
while [[ -e "/tmp/.X11-unix/X$n" || -e "/tmp/.X$n-lock" ]]; do n=$((n + 1)); done

# With the driver left to SDL, it would fall back to one that draws into
# memory only; that is no window either.
for driver in x11 ""; do
    rc=0
    env -u VELMORA_HEADLESS -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ${driver:+SDL_VIDEODRIVER=$driver} \
        HOME="$tmp/home" DISPLAY=":$n" timeout 30 "$VELMORA_BIN" >"$tmp/out" 2>&1 || rc=$?
    if [[ $rc -ne 1 ]] || ! grep -qF "Can't open the graphics mode 800x600" "$tmp/out"; then
        echo "FAIL: exit code $rc with SDL_VIDEODRIVER '${driver}'" >&2
        tail -n 20 "$tmp/out" >&2
        exit 1
    fi
done
echo "PASS"
