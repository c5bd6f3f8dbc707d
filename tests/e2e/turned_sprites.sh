# On a software GL the renderer draws a small picture turned as the upright
# rectangle round it, with its texels turned: the frame must look as it does
# with the turned quads themselves (VELMORA_TURNED_AS_QUADS=1), full screen
# (the picture scaled) and in an 800x600 window. A picture whose edge is not
# clear keeps its turned quads. The two ways round the edges a few pixels
# apart; a turn gone wrong, or an edge or margin that bleeds, shows in
# thousands.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash"

build=$(cd "$(dirname "$VELMORA_BIN")/.." && pwd)
check="$build/tests/turned_check"
[[ -x "$check" ]] || fail "no $check"
for mode in full window; do
    args=()
    [[ $mode == window ]] && args+=(--window)
    "$check" "$E2E_TMP/upright-$mode.png" "${args[@]}" >"$E2E_TMP/run-upright-$mode.out" 2>&1 ||
        fail "turned_check ($mode) failed"
    VELMORA_TURNED_AS_QUADS=1 "$check" "$E2E_TMP/quads-$mode.png" "${args[@]}" >"$E2E_TMP/run-quads-$mode.out" 2>&1 ||
        fail "turned_check with quads ($mode) failed"
    # compare prints the count of pixels apart by more than the fuzz and exits 1 when any are.
    apart=$(compare -metric AE -fuzz 10% "$E2E_TMP/upright-$mode.png" "$E2E_TMP/quads-$mode.png" null: 2>&1 || true)
    [[ $apart =~ ^[0-9]+$ ]] || fail "cannot compare the pictures ($mode): $apart"
    ((apart <= 60)) || fail "turned sprites drawn upright differ from the turned quads in $apart pixels ($mode)"
done
echo "PASS"
