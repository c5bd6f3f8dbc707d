# board_shot draws the first quest level with the real backend and saves the
# frame: an 800x600 picture whose middle shows the board over the background.
# The picture is kept beside the build (screenshots/) for review.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash"

build=$(cd "$(dirname "$VELMORA_BIN")/.." && pwd)
shot_bin="$build/tools/board_shot/board_shot"
[[ -x "$shot_bin" ]] || fail "no $shot_bin"
shot="$E2E_TMP/board-1-1.png"
"$shot_bin" "$VELMORA_SRC/game" 1 1 "$shot" >"$E2E_TMP/run1.out" 2>&1 || fail "board_shot failed"
[[ -f "$shot" ]] || fail "no screenshot"
[[ "$(identify -format '%wx%h' "$shot")" == "800x600" ]] || fail "the screenshot is not 800x600"
colours=$(identify -format '%k' "$shot")
((colours > 1000)) || fail "the screenshot holds only $colours colours"

# Level 1-1 is laid out around (400, 340): its middle cell is drawn over the background.
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }
read -r r1 g1 b1 <<<"$(pixel "$shot" 400 319)"
read -r r2 g2 b2 <<<"$(pixel "$VELMORA_SRC/game/gfx/backgrounds/winter_1.jpg" 400 319)"
diff=$(( (r1 > r2 ? r1 - r2 : r2 - r1) + (g1 > g2 ? g1 - g2 : g2 - g1) + (b1 > b2 ? b1 - b2 : b2 - b1) ))
((diff > 30)) || fail "no board over the background at (400, 319)"

mkdir -p "$build/screenshots"
cp "$shot" "$build/screenshots/"
echo "PASS"
