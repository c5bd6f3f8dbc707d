# A picture drawn in opaque white skips the colour multiply on its own
# program: a tinted or faded draw of it must still come out tinted or faded,
# and a white one after a tint white, in the frame and in partial frames
# drawn over it, full screen and in a window. A draw sent to the wrong
# program is off by half the picture's level or more.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash"

build=$(cd "$(dirname "$VELMORA_BIN")/.." && pwd)
check="$build/tests/tint_check"
[[ -x "$check" ]] || fail "no $check"
for mode in full window; do
    args=()
    [[ $mode == window ]] && args+=(--window)
    out="$E2E_TMP/run-tint-$mode.out"
    VELMORA_CHECK_REDRAW=1 "$check" "${args[@]}" >"$out" 2>&1 || fail "tint_check ($mode) failed: $(tail -3 "$out")"
    if grep -E "Redraw differs .* by up to ([4-9]|[1-9][0-9])" "$out" | head -3 | grep .; then
        fail "partial frames differ from whole ones ($mode)"
    fi
done
echo "PASS"
