#!/bin/sh
# Fonts of the game: TrueType files copied from Debian font packages (free
# licences, kept beside them) and the bitmap fonts made by our generator.
#
# Needs: fonts-comfortaa fonts-dejavu-core fonts-lobster, cmake, g++,
#        pkg-config, libfreetype-dev, libpng-dev, and the game's own build
#        dependencies (the generator builds inside the project's CMake tree).
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-/tmp/velmora-tools-build}
fonts=$repo/game/gfx/fonts

comfortaa=/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
# the win summary lays its letters out one per fixed step: an even-width face fills them
mono=/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf

mkdir -p "$fonts" "$repo/game/gfx/gui/enterText"
# Unchanged copies; the game asks for some of them by these file names.
cp "$comfortaa" "$fonts/Comfortaa-Bold.ttf"
cp "$comfortaa" "$fonts/bluehigh.ttf"
cp "$comfortaa" "$repo/game/gfx/gui/enterText/bluehigh.ttf"
cp "$dejavu" "$fonts/webster.ttf"
zcat /usr/share/doc/fonts-comfortaa/OFL.txt.gz > "$fonts/LICENSE-Comfortaa.txt"
cp "$fonts/LICENSE-Comfortaa.txt" "$repo/game/gfx/gui/enterText/LICENSE-Comfortaa.txt"
cp /usr/share/doc/fonts-dejavu-core/copyright "$fonts/LICENSE-DejaVu.txt"
cp /usr/share/doc/fonts-lobster/copyright "$fonts/LICENSE-LobsterTwo.txt"

cmake -S "$repo" -B "$build" -DVELMORA_TOOLS=ON -DVELMORA_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target velmora_bmfont -j8 >/dev/null
gen=$build/tools/bmfont/velmora_bmfont

"$gen" --font "$comfortaa" --size 22 --spacing 1 0 --out "$fonts/whitesmall_22"
"$gen" --font "$mono" --size 40 --fit-step 16 --out "$fonts/fontex"
"$gen" --font "$mono" --size 50 --fit-step 20 --out "$fonts/fontex2"
# the hints and the credits set their lines 16 pixels apart
"$gen" --font "$comfortaa" --size 16 --spacing 0 2 --out "$fonts/tutorial"
