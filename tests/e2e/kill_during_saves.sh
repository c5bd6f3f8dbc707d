# Kills the real game with SIGKILL at random moments around its saves and
# checks that no save file is ever lost or torn: after every kill each file is
# the version from before that run (byte for byte) or a whole new one (it
# reads back and writes out as the very same text, see save-check), and the
# next start reaches the main menu without finding anything to set aside.
#
#   kill_during_saves.sh <velmora binary> <source dir> [kills]
#
# kills defaults to 5 (the CI run, about 40 s); use 300 or more for the long
# run. The moments cycle through: quitting on the tree screen, leaving the tree
# screen for a level, quitting in a level, quitting during the win summary, and
# leaving a level (the pause menu saves as it opens). Each kill comes a random
# 0..VELMORA_KILL_MAX_MS (default 120) ms after the key or click that starts
# the save is sent. Prints the tried/lost counts and where the kills fell:
# before, inside or after the save.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash"

KILLS=${3:-5}
MAX_MS=${VELMORA_KILL_MAX_MS:-120}
build=$(cd "$(dirname "$VELMORA_BIN")/.." && pwd)
CHECK="$build/tests/save-check"
[[ -x "$CHECK" ]] || fail "no $CHECK (built with the tests)"

# A run folder of our own: the game runs from its executable's folder, and
# the developer keys (W wins a level, C adds stars) need "cheats.txt" there.
run_dir="$E2E_TMP/run"
mkdir -p "$run_dir"
ln "$VELMORA_BIN" "$run_dir/velmora" 2>/dev/null || cp "$VELMORA_BIN" "$run_dir/velmora"
for d in data gfx sfx txt; do ln -s "$VELMORA_SRC/game/$d" "$run_dir/$d"; done
touch "$run_dir/cheats.txt"
VELMORA_BIN="$run_dir/velmora"

# A player part way into the quest: every hint seen, stars to spend, relaxed
# mode; windowed, so that clicks land on the game's own 800x600 picture.
base="$HOME/.Velmora"
player="$base/Profiles/65-78-78-"
mkdir -p "$base/Data" "$player"
printf 'settings {\n\tfullScreen = 0\n\tmusicVolume = 0\n\tsoundVolume = 0\n}\n\n' >"$base/Data/settings.dat"
printf 'Profiles {\n\ti = 1\n\tActProfile = "65-78-78-"\n\tProfile1 = "Ann", "65-78-78-"\n}\n\n' \
    >"$base/Profiles/profiles.dat"
write_player() {
    rm -f "$player/questLevel.lvl"
    {
        printf 'profile {\n\tname = "Ann"\n\tnrLeveluQuest = 1\n\tnrZestawuQuest = 1\n'
        printf '\tnrLeveluFree = 0\n\tnrZestawuFree = 0\n\tnrFolderuFree = 0\n'
        for k in $(seq 1 30); do printf '\thint%d = 1\n' "$k"; done
        printf '\tstars = 100\n\tscore = 0\n\tmode = 1\n\tquestLevel = 0\n\tFreePlayLevel = 0\n'
        printf '\tchoinka {\n\t\ti = 0\n\t}\n\n}\n\n'
    } >"$player/profile.dat"
}
write_player
SAVES=("$base/Data/settings.dat" "$base/Profiles/profiles.dat" "$player/profile.dat" "$player/questLevel.lvl")

snap="$E2E_TMP/snapshot"
take_snapshot() {
    rm -rf "$snap"
    mkdir -p "$snap"
    local i
    for i in "${!SAVES[@]}"; do
        [[ -f "${SAVES[$i]}" ]] && { cp "${SAVES[$i]}" "$snap/$i"; stat -c %i "${SAVES[$i]}" >"$snap/$i.inode"; }
    done
    return 0
}

# Counts a kill lost when a file that was there before is gone, or is neither
# the old version nor a whole new one.
lost=0
check_saves() {
    local i bad=0
    for i in "${!SAVES[@]}"; do
        local f="${SAVES[$i]}"
        if [[ ! -f "$f" ]]; then
            [[ -f "$snap/$i" ]] && { echo "LOST (gone): $f" >&2; bad=1; }
            continue
        fi
        [[ -f "$snap/$i" ]] && cmp -s "$f" "$snap/$i" && continue
        if ! "$CHECK" "$f" >/dev/null; then
            echo "LOST (torn): $f" >&2
            bad=1
        fi
    done
    ((bad == 0)) || lost=$((lost + 1))
}

# Where the kill fell: every save renames a new file into place, so a file
# with a new inode was written. Some of the files written and some not, or a
# temporary file left behind, means the kill fell inside the save. The first
# argument is the number of files the save writes (the quit adds the settings).
before=0 inside=0 after=0
where_it_fell() {
    local i written=0 kept=0 left
    for ((i = 0; i < $1; i++)); do
        local k=$(((i + 1) % ${#SAVES[@]})) # the settings last, as the quit writes them
        local f="${SAVES[$k]}"
        [[ -f "$f" || -f "$snap/$k" ]] || continue
        if [[ -f "$f" && ( ! -f "$snap/$k" || "$(stat -c %i "$f")" != "$(cat "$snap/$k.inode")" ) ]]; then
            written=$((written + 1))
        else
            kept=$((kept + 1))
        fi
    done
    left=$(find "$base" -name '*.tmp-*' | wc -l)
    find "$base" -name '*.tmp-*' -delete
    if ((left > 0 || (written > 0 && kept > 0))); then
        inside=$((inside + 1))
        fell="inside the save"
    elif ((written == 0)); then
        before=$((before + 1))
        fell="before the save"
    else
        after=$((after + 1))
        fell="after the save"
    fi
}

# Starts the game on whatever the last kill left and waits for the main menu.
round=0
start_to_menu() {
    round=$((round + 1))
    start_game "$round"
    wait_for_line "WHERE : MAIN-MENU" 30
    if grep -E "already running|Unreadable file kept" "$GAME_OUT" >&2; then
        fail "start $round did not start normally"
    fi
    find_window
    sleep 0.8
}

click() {
    xdotool mousemove --window "$GAME_WIN" "$1" "$2"
    sleep 0.1
    xdotool click 1
}

press() {
    xdotool windowfocus --sync "$GAME_WIN" 2>/dev/null || xdotool windowfocus "$GAME_WIN" 2>/dev/null || true
    xdotool key "$1"
}

# The key or click that starts the save is sent in the background, so that the
# random delay of the kill runs from the moment it is sent.
send_alt_f4() {
    xdotool windowfocus --sync "$GAME_WIN" 2>/dev/null || xdotool windowfocus "$GAME_WIN" 2>/dev/null || true
    xdotool keydown Alt_L key F4 keyup Alt_L 2>/dev/null &
    SENDER=$!
}

send_click() {
    xdotool mousemove --window "$GAME_WIN" "$1" "$2"
    sleep 0.1
    xdotool click 1 &
    SENDER=$!
}

# Sleeps a random 0..MAX_MS ms, then kills the game.
kill_at_random() {
    delay=$((RANDOM % (MAX_MS + 1)))
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    kill -KILL "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    wait "$SENDER" 2>/dev/null || true
    GAME_PID=""
}

to_tree() {
    click 157 262 # Play
    wait_for_line "WHERE : TREE-SCREEN" 20
    sleep 1.1      # fade in, panels in
}

to_level() {
    to_tree
    click 730 548 # the play button
    wait_for_line "WHERE : MAIN-GAME" 20
    sleep 2.6      # READY, GO
}

tried=0
while ((tried < KILLS)); do
    # Long runs win many levels: start the player again before the quest's end
    # would start a new quest (which asks for the game mode).
    grep -qx $'\tnrZestawuQuest = 3' "$player/profile.dat" && write_player
    start_to_menu
    scenario=$((tried % 5))
    case $scenario in
    0) # quitting on the tree screen, the stars just changed
        to_tree
        press c
        sleep 0.2
        take_snapshot
        send_alt_f4
        writes=4
        ;;
    1) # leaving the tree screen for a level
        to_tree
        press c
        sleep 0.2
        take_snapshot
        send_click 730 548
        writes=3
        ;;
    2) # quitting in a level
        to_level
        take_snapshot
        send_alt_f4
        writes=4
        ;;
    3) # quitting during the win summary
        to_level
        take_snapshot
        press w
        sleep 3.2  # the win, then the summary opens
        send_alt_f4
        writes=4
        ;;
    4) # leaving a level: the pause menu saves as it opens
        to_level
        take_snapshot
        xdotool windowfocus --sync "$GAME_WIN" 2>/dev/null || true
        xdotool key Escape &
        SENDER=$!
        writes=3
        ;;
    esac
    kill_at_random
    tried=$((tried + 1))
    lost_before=$lost
    check_saves
    where_it_fell "$writes"
    echo "kill $tried (moment $scenario) after $delay ms: $( ((lost > lost_before)) && echo LOST || echo ok), $fell"
done

# The game starts normally after the last kill and quits cleanly.
start_to_menu
quit_with_alt_f4
for f in "${SAVES[@]}"; do
    [[ -f "$f" ]] && { "$CHECK" "$f" >/dev/null || fail "$f is not whole after a clean quit"; }
done

echo "kills tried: $tried, saves lost or torn: $lost (the kill fell before the save: $before," \
    "inside it: $inside, after it: $after)"
((lost == 0)) || fail "$lost of $tried kills lost or tore a save"
echo "PASS"
