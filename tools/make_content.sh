#!/bin/sh
# Regenerates every picture, sound, music track, font and data file that the
# content tools make. Run from anywhere; writes into game/.
#
# Packages (Debian 12):
#   apt-get install python3 python3-numpy librsvg2-bin imagemagick optipng sox \
#       fluidsynth fluid-soundfont-gm vorbis-tools \
#       fonts-lobster fonts-comfortaa fonts-dejavu-core \
#       cmake g++ pkg-config libfreetype-dev libpng-dev
#
# Parts can be run alone: make_content.sh art | sound | music | fonts | data
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
py=${PYTHON:-/usr/bin/python3}
what=${1:-all}

run() { echo "== $*"; "$@"; }

if [ "$what" = all ] || [ "$what" = sound ]; then
    run "$py" "$repo/tools/audio/sfx.py" "$repo/game/sfx"
    run "$py" "$repo/tools/audio/intro.py" "$repo/game/sfx/inne/intr.ogg"
fi
if [ "$what" = all ] || [ "$what" = music ]; then
    run "$py" "$repo/tools/audio/music.py" "$repo/game/sfx/music"
fi
if [ "$what" = all ] || [ "$what" = data ]; then
    run "$py" "$repo/tools/audio/sound_list.py" "$repo/game"
    run "$py" "$repo/tools/make_data.py" "$repo/game"
fi
if [ "$what" = all ] || [ "$what" = fonts ]; then
    run sh "$repo/tools/make_fonts.sh"
fi
if [ "$what" = all ] || [ "$what" = art ]; then
    run "$py" "$repo/tools/render_art.py" "$repo"
    run sh "$repo/tools/board_art/render.sh"
fi
echo "content done"
