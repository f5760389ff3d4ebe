#!/usr/bin/env bash
# Renders the PNG sizes of the program's icon from data/icons/orvanix.svg. The
# PNGs are kept in the tree, so building and installing need no SVG renderer; run
# this after changing the SVG (needs rsvg-convert, Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
if ! command -v rsvg-convert >/dev/null; then
    echo "render_icons: rsvg-convert not found; apt-get install librsvg2-bin" >&2
    exit 1
fi
for size in 48 256; do
    rsvg-convert -w "$size" -h "$size" orvanix.svg -o "orvanix-$size.png"
    echo "data/icons/orvanix-$size.png"
done
