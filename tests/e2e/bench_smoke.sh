# velmora_bench runs each scene for a few frames on the real backend (full
# screen, where the picture is shown scaled, and in an 800x600 window) and in
# headless mode, and prints its table: it must finish and print a row per
# scene. It judges no number; speed is read from its output, not tested. The
# saved frames must be the picture itself in both window modes: a frame
# grabbed from the scaled full screen is drawn again at picture size. Frames
# drawn over the last one where they changed are checked against whole ones.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash"

build=$(cd "$(dirname "$VELMORA_BIN")/.." && pwd)
bench="$build/tests/velmora_bench"
[[ -x "$bench" ]] || fail "no $bench"
cd "$VELMORA_SRC/game"
for mode in full window headless; do
    out="$E2E_TMP/run-bench-$mode.out"
    # Scenes of a second and a half: each puts away the others' pictures, and
    # the menu has slid in again by the end of the last.
    args=(--frames 90 --warmup 0)
    case $mode in
    full) args+=(--shots "$E2E_TMP/full") ;;
    window) args+=(--window --shots "$E2E_TMP/window") ;;
    headless) args+=(--headless) ;;
    esac
    timeout 100 "$bench" "${args[@]}" >"$out" 2>&1 || fail "velmora_bench ($mode) failed"
    for scene in menu tree board back; do
        grep -Eq "^$scene +[0-9.]+ " "$out" || fail "no row for $scene ($mode)"
    done
done
grep -q "empty window peak RSS" "$E2E_TMP/run-bench-window.out" || fail "no empty-window baseline"

# Frames that redraw only what changed must match the whole frame, scaled and
# unscaled. The software GL's fast path for tiles of plain rectangles rounds
# blends a few levels apart from its general path, and a partial redraw
# changes which tiles take it, so the check runs on the general path alone:
# there, only a quad clipped to a changed area may round a level apart.
for mode in full window; do
    out="$E2E_TMP/run-check-$mode.out"
    args=(--frames 60 --warmup 30)
    [[ $mode == window ]] && args+=(--window)
    LP_PERF=no_rast_linear VELMORA_CHECK_REDRAW=1 timeout 100 "$bench" "${args[@]}" >"$out" 2>&1 ||
        fail "velmora_bench check ($mode) failed"
    if grep -E "Redraw differs .* by up to ([2-9]|[1-9][0-9])" "$out" | head -3 | grep .; then
        fail "partial frames differ from whole ones ($mode)"
    fi
done

for scene in menu tree board; do
    for mode in full window; do
        shot="$E2E_TMP/$mode/$scene.png"
        [[ -f "$shot" ]] || fail "no $mode/$scene.png"
        [[ "$(identify -format '%wx%h' "$shot")" == "800x600" ]] || fail "$mode/$scene.png is not 800x600"
        (($(identify -format '%k' "$shot") > 1000)) || fail "$mode/$scene.png holds almost nothing"
    done
    # The same scene in both: only falling snow, sparks and the like differ
    # (the board pours in at a speed that follows the clock: not compared).
    [[ $scene == board ]] && continue
    differing=$(compare -metric AE -fuzz 10% "$E2E_TMP/full/$scene.png" "$E2E_TMP/window/$scene.png" null: 2>&1 || true)
    ((${differing%%.*} < 480000 / 5)) || fail "$scene: full screen and window frames differ in $differing pixels"
done
# Back at the menu, the pictures it gave back while the others ran are made
# again from their files: the same menu, but for the tree's new decorations
# and the snow.
for mode in full window; do
    shot="$E2E_TMP/$mode/back.png"
    [[ -f "$shot" ]] || fail "no $mode/back.png"
    differing=$(compare -metric AE -fuzz 10% "$E2E_TMP/$mode/menu.png" "$shot" null: 2>&1 || true)
    ((${differing%%.*} < 480000 / 5)) || fail "$mode: the menu came back different in $differing pixels"
done
echo "PASS"
