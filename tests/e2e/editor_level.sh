# The level editor (velmora --editor) makes a level the game plays: paint an
# 8 x 8 board with four tile kinds, plates and generators, save it through the
# file dialog (a stand-in zenity first on PATH answers), start anew, reopen it
# and save it again; both files must be the same, hold the background and the
# cells, pass level_validator and play in board-replay. "Exit" ends with 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash"

build=$(cd "$(dirname "$VELMORA_BIN")/.." && pwd)
validator="$build/tools/level_validator/level_validator"
replay="$build/tests/board-replay"
[[ -x "$validator" && -x "$replay" ]] || fail "no level_validator or board-replay in $build"

# A run folder of our own: the editor's default level folder lies in data/,
# which must not be made inside the source tree.
run="$E2E_TMP/run"
mkdir -p "$run"
cp "$VELMORA_BIN" "$run/velmora"
cp -r "$VELMORA_SRC/game/data" "$run/data"
for sub in gfx sfx txt; do ln -s "$VELMORA_SRC/game/$sub" "$run/$sub"; done
run=$(cd "$run" && pwd -P)
levels="$run/data/levels"
[[ ! -e "$levels" ]] || fail "the copied data already holds levels/"

mkdir -p "$HOME/.Velmora/Data"
printf 'settings {\n\tfullScreen = 0\n\tmusicVolume = 0\n\tsoundVolume = 0\n}\n\n' >"$HOME/.Velmora/Data/settings.dat"

mkdir -p "$E2E_TMP/bin"
export DIALOG_LOG="$E2E_TMP/dialog.log" DIALOG_ANSWERS="$E2E_TMP/answers"
cat >"$E2E_TMP/bin/zenity" <<'EOF'
#!/bin/bash
# Stands in for the file dialog: logs each argument and whether the initial
# folder exists, then answers with the next line of the prepared answers.
calls=$(grep -c '^---$' "$DIALOG_LOG" 2>/dev/null || true)
for arg in "$@"; do
    echo "$arg"
    [[ $arg == --filename=* && -d ${arg#--filename=} ]] && echo "(folder exists)"
done >>"$DIALOG_LOG"
echo --- >>"$DIALOG_LOG"
sed -n "$((calls + 1))p" "$DIALOG_ANSWERS"
EOF
chmod +x "$E2E_TMP/bin/zenity"

GAME_OUT="$E2E_TMP/run1.out"
PATH="$E2E_TMP/bin:$PATH" "$run/velmora" --editor >"$GAME_OUT" 2>&1 &
GAME_PID=$!
wait_for_line "WHERE : EDITOR" 60
find_window
sleep 0.3

# Clicks are queued and sent by one xdotool call (a pause after each, so
# each lands in a frame of its own).
clicks=()
click() { clicks+=(mousemove --window "$GAME_WIN" "$1" "$2" click --delay 0 1 sleep 0.05); }
send() {
    xdotool "${clicks[@]}"
    clicks=()
}
# Inner cell (r, c), 0..7, of the new 10 x 10 board: grid cell (r + 1, c + 1).
cell() { click $((253 + 42 * $2)) $((173 + 42 * $1)); }
# The tile kind of inner cell (r, c) into $kind: pairs along the rows, no run of three.
kind_at() { kind=$((($1 + $2 / 2) % 4 + 1)); }
await_file() {
    local deadline=$((SECONDS + 10))
    until [[ -f "$1" ]]; do
        ((SECONDS < deadline)) || fail "no $1 within 10 s"
        sleep 0.1
    done
}

# Tiles: each palette click makes the kind available and chooses it.
for k in 1 2 3 4; do
    click $((670 + 42 * ((k - 1) % 3))) $((130 + 40 * ((k - 1) / 3)))
    for r in 0 1 2 3 4 5 6 7; do
        for c in 0 1 2 3 4 5 6 7; do
            kind_at $r $c
            ((kind == k)) && cell $r $c
        done
    done
done
# Plates (back 2, the third back of the palette) in the middle, generators on top.
click 712 362
click 754 130
for c in 2 3 4 5; do cell 4 $c; done
click 712 426
for c in 0 1 2 3 4 5 6 7; do cell 0 $c; done

# Save, New, Open the saved file, save it again under another name, Exit.
saved="$levels/made.lvl"
again="$levels/again.lvl"
printf '%s\n' "$saved" "$saved" "$again" >"$DIALOG_ANSWERS"
click 132 19
send
await_file "$saved"
click 28 19
click 80 19
click 132 19
send
await_file "$again"
click 595 19
send
deadline=$((SECONDS + 5))
while kill -0 "$GAME_PID" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the editor did not end within 5 s of Exit"
    sleep 0.1
done
rc=0
wait "$GAME_PID" || rc=$?
GAME_PID=""
((rc == 0)) || fail "exit code $rc after Exit"

# The dialog: the save opened in the default folder, made before it was asked.
grep -qxF -- "--title=Save level" "$DIALOG_LOG" || fail "no save dialog"
grep -qxF -- "--title=Open level" "$DIALOG_LOG" || fail "no open dialog"
grep -qxF -- "--filename=$levels/" "$DIALOG_LOG" || fail "the dialog did not start in $levels/"
grep -qxF -- "(folder exists)" "$DIALOG_LOG" || fail "$levels/ was not made before the first save"
grep -qxF -- "--file-filter=Level files (*.lvl) | *.lvl" "$DIALOG_LOG" || fail "no level-file filter"

# The file: reopened and saved again it is the same; background and cells.
cmp -s "$saved" "$again" || fail "the reopened level saves differently: $(diff "$saved" "$again" | head)"
value() { awk -v key="$1" '$1 == key { sub(/^[^=]*= */, ""); print; exit }' "$saved"; }
[[ $(value background) == 1 ]] || fail "background is '$(value background)', not 1"
[[ $(value rows) == 10 && $(value cols) == 10 ]] || fail "size $(value rows) x $(value cols), not 10 x 10"
[[ $(value availableTiles) == '"1 2 3 4"' ]] || fail "availableTiles is $(value availableTiles)"
[[ $(value tileCreators) == 8 ]] || fail "$(value tileCreators) generators, not 8"
grid_row() { # <group> <row n>: the saved values of that row
    awk -v group="$1" -v key="row$2" '$1 == group { inside = 1 } inside && $1 == key { sub(/^[^=]*= */, ""); print; exit }' "$saved"
}
ring="0, 0, 0, 0, 0, 0, 0, 0, 0, 0"
for n in 1 10; do
    [[ $(grid_row Field $n) == "$ring" && $(grid_row Tiles $n) == "$ring" ]] || fail "row $n is not ring"
done
for r in 0 1 2 3 4 5 6 7; do
    tiles="0" backs="0"
    for c in 0 1 2 3 4 5 6 7; do
        kind_at $r $c
        tiles+=", $kind"
        backs+=", $([[ $r == 4 && $c -ge 2 && $c -le 5 ]] && echo 2 || echo 1)"
    done
    [[ $(grid_row Tiles $((r + 2))) == "$tiles, 0" ]] || fail "tiles row $((r + 2)): $(grid_row Tiles $((r + 2)))"
    [[ $(grid_row Field $((r + 2))) == "$backs, 0" ]] || fail "backs row $((r + 2)): $(grid_row Field $((r + 2)))"
done

"$validator" "$VELMORA_SRC/game" "$saved" >"$E2E_TMP/validator.out" 2>&1 ||
    fail "level_validator refused it: $(cat "$E2E_TMP/validator.out")"
# Swapping inner cells (0, 1) and (1, 1) lines up three of kind 2 on the top row.
printf 'swap 1 2 2 2\nwait 30\n' >"$E2E_TMP/moves"
(cd "$VELMORA_SRC/game" && "$replay" "$saved" 7 "$E2E_TMP/moves") >"$E2E_TMP/replay.out" 2>&1 ||
    fail "board-replay failed: $(tail -n 5 "$E2E_TMP/replay.out")"
grep -q "SPASOWANYCH : 3" "$E2E_TMP/replay.out" || fail "the swap made no run: $(head -n 5 "$E2E_TMP/replay.out")"
echo "PASS"
