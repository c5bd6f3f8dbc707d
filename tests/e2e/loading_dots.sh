# The loading screen draws its row of seven progress dots at y 505, centred on
# x 400 of the 800x600 picture (scaled to the screen in full screen): screenshots
# taken while the game loads must show a lit run of dots from the left.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash"

dot_image="$VELMORA_SRC/game/gfx/gui/loading/false.png"
[[ -f "$dot_image" ]] || fail "no $dot_image"
dot_w=$(identify -format '%w' "$dot_image")
read -r root_w root_h < <(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')

mkdir -p "$E2E_TMP/shots"
start_game 1
n=0
deadline=$((SECONDS + 60))
until grep -qxF "WHERE : MAIN-MENU" "$GAME_OUT"; do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while loading"
    ((SECONDS < deadline)) || fail "loading did not finish within 60 s"
    n=$((n + 1))
    import -window root "$E2E_TMP/shots/$(printf '%05d' "$n").png" 2>/dev/null || true
done
((n > 0)) || fail "no screenshot taken while loading"

# The centre of dot i and of the gap after it, mapped from 800x600 to the screen.
spacing=$((dot_w + 25))
points=()
for i in 1 2 3 4 5 6 7; do
    x=$((400 - (7 * spacing) / 2 + spacing / 2 + (i - 1) * spacing))
    points+=("$x" "$((x + spacing / 2))")
done
# Prints the grey level of each dot centre and gap, mapped through the letterbox.
levels() {
    local args=()
    local s ox oy
    s=$(awk -v w="$root_w" -v h="$root_h" 'BEGIN{s=w/800; if (h/600 < s) s=h/600; print s}')
    ox=$(awk -v w="$root_w" -v s="$s" 'BEGIN{printf "%d", (w-800*s)/2}')
    oy=$(awk -v h="$root_h" -v s="$s" 'BEGIN{printf "%d", (h-600*s)/2}')
    for x in "${points[@]}"; do
        local sx sy
        sx=$(awk -v x="$x" -v s="$s" -v o="$ox" 'BEGIN{printf "%d", o+(x+0.5)*s}')
        sy=$(awk -v s="$s" -v o="$oy" 'BEGIN{printf "%d", o+(505+0.5)*s}')
        args+=("%[fx:int(255*p{$sx,$sy}.intensity)] ")
    done
    convert "$1" -format "$(printf '%s' "${args[@]}")" info: 2>/dev/null
}
# A shot shows the row when dots 1..k (k >= 1) stand out from the gaps and the
# rest do not: lit dots are at least 60 levels brighter than the gap beside them.
row_seen=0
for shot in "$E2E_TMP"/shots/*.png; do
    read -r -a v < <(levels "$shot") || continue
    ((${#v[@]} == 14)) || continue
    lit=0
    ok=1
    for i in 0 1 2 3 4 5 6; do
        dot=${v[$((2 * i))]}
        gap=${v[$((2 * i + 1))]}
        if ((dot - gap >= 60)); then
            ((lit == i)) || ok=0
            lit=$((lit + 1))
        fi
        ((gap < 200)) || ok=0
    done
    if ((ok && lit >= 1)); then
        row_seen=1
        echo "row of dots seen in $(basename "$shot"): $lit lit"
        break
    fi
done
((row_seen)) || fail "none of $n screenshots showed the row of dots"
quit_with_alt_f4
echo "PASS"
