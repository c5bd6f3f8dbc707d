# Partial frames over a full-window opaque picture take it back from a copy
# (on a software GL): after the picture is rewritten in place, and after it is
# replaced by one whose texture may reuse the old name, every partial frame
# must still match the whole frame, scaled and unscaled. A stale copy shows
# the old picture round the moving sprite, dozens of levels apart. The check
# runs on the software GL's general path, as in bench_smoke.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash"

build=$(cd "$(dirname "$VELMORA_BIN")/.." && pwd)
check="$build/tests/under_check"
[[ -x "$check" ]] || fail "no $check"
for mode in full window; do
    args=()
    [[ $mode == window ]] && args+=(--window)
    out="$E2E_TMP/run-under-$mode.out"
    LP_PERF=no_rast_linear VELMORA_CHECK_REDRAW=1 "$check" "${args[@]}" >"$out" 2>&1 ||
        fail "under_check ($mode) failed: $(tail -3 "$out")"
    if grep -E "Redraw differs .* by up to ([2-9]|[1-9][0-9])" "$out" | head -3 | grep .; then
        fail "partial frames differ from whole ones ($mode)"
    fi
done
echo "PASS"
