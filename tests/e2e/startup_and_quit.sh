# First and second start with a fresh home: the per-user folders and the
# default settings appear, the main menu is reached, the window fills the
# screen, and left Alt+F4 ends the game with exit code 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash"

base="$HOME/.Velmora"

# The notices the start-up can give: a folder, an image, any other error.
no_notice() {
    if grep -E "Can't create folder|Couldn't load image file| >> BLAD! << " "$GAME_OUT" >&2; then
        fail "$1 start gave a notice"
    fi
}

start_game 1
wait_for_line "WHERE : MAIN-MENU" 60
[[ -d "$base/Data" && -d "$base/Profiles" ]] || fail "the per-user folders were not made"
printf 'settings {\n\tfullScreen = 1\n\tmusicVolume = 5\n\tsoundVolume = 5\n}\n\n' >"$E2E_TMP/defaults"
cmp -s "$E2E_TMP/defaults" "$base/Data/settings.dat" || fail "settings.dat does not hold the defaults"
no_notice first

# Full screen: the window covers the whole screen.
find_window
read -r root_w root_h < <(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
read -r win_w win_h < <(xwininfo -id "$GAME_WIN" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
[[ "$win_w" == "$root_w" && "$win_h" == "$root_h" ]] ||
    fail "full-screen window is ${win_w}x${win_h}, the screen ${root_w}x${root_h}"
quit_with_alt_f4
cmp -s "$E2E_TMP/defaults" "$base/Data/settings.dat" || fail "settings.dat changed at quit"

folders_before=$(stat -c '%i %n' "$base" "$base/Data" "$base/Profiles")
start_game 2
wait_for_line "WHERE : MAIN-MENU" 60
no_notice second
[[ "$(stat -c '%i %n' "$base" "$base/Data" "$base/Profiles")" == "$folders_before" ]] ||
    fail "second start replaced the per-user folders"
quit_with_alt_f4
echo "PASS"
