# scene_shot draws fixed scenes with the real backend; each picture is kept
# beside the build (screenshots/) for review, and a few pixels are checked:
# a bauble held over the branches is drawn on top of them, each shop price
# stands on its dark badge, and the relaxed summary's total sits in the
# panel's highlight box.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash"

build=$(cd "$(dirname "$VELMORA_BIN")/.." && pwd)
shot_bin="$build/tools/scene_shot/scene_shot"
[[ -x "$shot_bin" ]] || fail "no $shot_bin"
mkdir -p "$build/screenshots"

shoot() {
    local out="$E2E_TMP/scene-$1.png"
    "$shot_bin" "$VELMORA_SRC/game" "$@" "$out" >"$E2E_TMP/run-$1.out" 2>&1 || fail "scene_shot $1 failed"
    [[ "$(identify -format '%wx%h' "$out")" == "800x600" ]] || fail "the $1 picture is not 800x600"
    cp "$out" "$build/screenshots/"
}
# Brightness 0..255 of the mean of a w x h box at (x, y), and its red, green, blue.
box() { convert "$1" -crop "$4x$5+$2+$3" +repage -scale 1x1\! -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" info:; }

shoot held
# The held red bauble hangs below the mouse at (470, 250): its body is red, not branch green.
read -r r g b <<<"$(box "$E2E_TMP/scene-held.png" 462 262 16 10)"
((r > g + 60)) || fail "the held bauble is hidden at (470, 262): rgb $r $g $b"

shoot shop
# Price badges: the gold rim along the badge's lower edge in each slot's corner.
for i in 0 1 2 3 4 5; do
    read -r r g b <<<"$(box "$E2E_TMP/scene-shop.png" 68 $((151 + 64 * i)) 10 1)"
    ((r > b + 40)) || fail "no price badge in slot $i: rgb $r $g $b"
done

shoot win-relaxed
# Letters of the total row: gold ink (per mille of the box) in the highlight box (y 405..455).
ink=$(convert "$E2E_TMP/scene-win-relaxed.png" -crop 330x26+240+412 +repage -fx "r>0.7&&b<0.5" -format "%[fx:int(1000*mean)]" info:)
((ink > 50)) || fail "the relaxed total is not in the highlight box: $ink per mille gold"
echo "PASS"
