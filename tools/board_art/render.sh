#!/bin/sh
# Renders the board's pictures (tiles, bonus strips, cell backs, chains, blink,
# board frame, level backgrounds, plate shards) from art/board/ into game/gfx/.
#
# Packages (Debian 12):
#   apt-get install python3 librsvg2-bin imagemagick optipng
#
# Usage: render.sh                 render everything
#        render.sh --only TEXT     render only the outputs whose path holds TEXT
#        render.sh --mock OUT.png [--background N]
#                                  a still of a sample board over background N,
#                                  to look at the pictures together
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
for tool in rsvg-convert convert optipng; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "missing $tool (apt-get install librsvg2-bin imagemagick optipng)" >&2
        exit 1
    }
done
exec "${PYTHON:-/usr/bin/python3}" "$here/render.py" "$repo" "$@"
