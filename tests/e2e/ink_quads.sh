# Pictures with clear margins are drawn only as far as their ink and a texel
# round it: the frame must look as it does with the whole quads
# (VELMORA_WHOLE_QUADS=1). The two differ by a level or two where a texel's
# coordinate rounds the other way; a box cut too tight, or one taken from the
# wrong frame, shows in hundreds of pixels.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash"

build=$(cd "$(dirname "$VELMORA_BIN")/.." && pwd)
check="$build/tests/ink_check"
[[ -x "$check" ]] || fail "no $check"
"$check" "$E2E_TMP/cut.png" >"$E2E_TMP/run-cut.out" 2>&1 || fail "ink_check failed"
VELMORA_WHOLE_QUADS=1 "$check" "$E2E_TMP/whole.png" >"$E2E_TMP/run-whole.out" 2>&1 ||
    fail "ink_check with whole quads failed"
# compare prints the count of pixels apart by more than the fuzz and exits 1 when any are.
apart=$(compare -metric AE -fuzz 3% "$E2E_TMP/cut.png" "$E2E_TMP/whole.png" null: 2>&1 || true)
[[ $apart =~ ^[0-9]+$ ]] || fail "cannot compare the pictures: $apart"
((apart == 0)) || fail "pictures cut to their ink differ from their whole quads in $apart pixels"
echo "PASS"
