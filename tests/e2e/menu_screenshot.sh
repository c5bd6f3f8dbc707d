# The first start's main menu in an 800x600 window, a second after it
# appears: the sleigh flies from its start above the tree, not from the
# top-left corner, where it used to sit clipped through the whole name entry.
# The picture is kept beside the build (screenshots/) for review.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash"

mkdir -p "$HOME/.Velmora/Data"
printf 'settings {\n\tfullScreen = 0\n\tmusicVolume = 0\n\tsoundVolume = 0\n}\n\n' >"$HOME/.Velmora/Data/settings.dat"
start_game 1
wait_for_line "WHERE : MAIN-MENU" 60
find_window
sleep 1
shot="$E2E_TMP/main-menu-first-start.png"
import -window "$GAME_WIN" "$shot" || fail "no screenshot"
[[ "$(identify -format '%wx%h' "$shot")" == "800x600" ]] || fail "the window is not 800x600"

# Pixels of the sleigh's red (the night sky, snow, title gold and moon have none).
red_pixels() {
    convert "$shot" -crop "$1" +repage -fx '(r>0.6 && g<0.32 && b<0.32) ? 1 : 0' -format '%[fx:round(mean*w*h)]' info:
}
corner=$(red_pixels 110x50+0+0)
start=$(red_pixels 290x140+230+40)
((corner == 0)) || fail "$corner sleigh pixels in the top-left corner"
((start > 20)) || fail "no sleigh near its start above the tree ($start red pixels)"

build=$(cd "$(dirname "$VELMORA_BIN")/.." && pwd)
mkdir -p "$build/screenshots"
cp "$shot" "$build/screenshots/"
quit_with_alt_f4
echo "PASS"
