# The loading screen draws its row of seven progress dots at y 505, centred on
# x 400 of the 800x600 picture (scaled to the screen in full screen): screenshots
# taken while the game loads must show all seven lit once loading is done.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash"

dot_image="$VELMORA_SRC/game/gfx/gui/loading/false.png"
[[ -f "$dot_image" ]] || fail "no $dot_image"
dot_w=$(identify -format '%w' "$dot_image")
read -r root_w root_h < <(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')

# The centre of dot i and of the gap after it in the 800x600 picture, and how
# the picture lies on the screen (scaled to fit, centred).
spacing=$((dot_w + 25))
points=()
for i in 1 2 3 4 5 6 7; do
    x=$((400 - (7 * spacing) / 2 + spacing / 2 + (i - 1) * spacing))
    points+=("$x" "$((x + spacing / 2))")
done
scale=$(awk -v w="$root_w" -v h="$root_h" 'BEGIN{s=w/800; if (h/600 < s) s=h/600; print s}')
off_x=$(awk -v w="$root_w" -v s="$scale" 'BEGIN{printf "%d", (w-800*s)/2}')
off_y=$(awk -v h="$root_h" -v s="$scale" 'BEGIN{printf "%d", (h-600*s)/2}')
row_y=$(awk -v s="$scale" -v o="$off_y" 'BEGIN{printf "%d", o+(505+0.5)*s}')
# Only a band around the row is grabbed, so that shots come quickly.
band_y=$((row_y - 20))
band_h=41
format=""
for x in "${points[@]}"; do
    sx=$(awk -v x="$x" -v s="$scale" -v o="$off_x" 'BEGIN{printf "%d", o+(x+0.5)*s}')
    format+="%[fx:int(255*p{$sx,20}.intensity)] "
done
format+="\n"

# A shot shows the finished row when all seven dots stand out from the gaps
# beside them by at least 60 grey levels (pending dots are drawn faint).
shows_row() {
    local v i dot gap
    read -r -a v < <(convert "$1" -format "$format" info: 2>/dev/null) || return 1
    ((${#v[@]} == 14)) || return 1
    for i in 0 1 2 3 4 5 6; do
        dot=${v[$((2 * i))]}
        gap=${v[$((2 * i + 1))]}
        ((dot - gap >= 60)) || return 1
    done
    echo "row of seven lit dots seen in $(basename "$1")"
}

# Loading takes about a second, so a run may end before a shot catches the
# row; then the game is quit and started again.
for attempt in 1 2 3 4 5; do
    shots="$E2E_TMP/shots$attempt"
    mkdir -p "$shots"
    start_game "$attempt"
    n=0
    deadline=$((SECONDS + 60))
    until grep -qxF "WHERE : MAIN-MENU" "$GAME_OUT"; do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while loading"
        ((SECONDS < deadline)) || fail "loading did not finish within 60 s"
        n=$((n + 1))
        import -window root -crop "${root_w}x${band_h}+0+${band_y}" +repage "$shots/$(printf '%05d' "$n").png" \
            2>/dev/null || true
    done
    quit_with_alt_f4
    for shot in "$shots"/*.png; do
        [[ -f "$shot" ]] || continue
        if shows_row "$shot"; then
            echo "PASS (run $attempt, $n shots)"
            exit 0
        fi
    done
done
fail "no screenshot of five runs showed the row of dots"
