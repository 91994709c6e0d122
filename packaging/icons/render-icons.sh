#!/bin/sh
# Renders the hicolor PNGs, the Windows icon and the windows' plain bitmaps from tarvolin.svg;
# run it again after changing the drawing.
# Needs rsvg-convert (Debian: librsvg2-bin), or ImageMagick's convert as a fallback, and
# ImageMagick for the Windows icon.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
svg="$here/tarvolin.svg"

for size in 16 22 24 32 48 64 128 256; do
    dir="$here/hicolor/${size}x${size}/apps"
    mkdir -p "$dir"
    if command -v rsvg-convert >/dev/null 2>&1; then
        rsvg-convert --width "$size" --height "$size" --output "$dir/tarvolin.png" "$svg"
    else
        # A density high enough that ImageMagick scales the drawing down, never up.
        convert -background none -density 384 "$svg" -resize "${size}x${size}" "$dir/tarvolin.png"
    fi
done

# The Windows executable's icon, from the sizes Explorer asks for.
convert "$here"/hicolor/16x16/apps/tarvolin.png "$here"/hicolor/24x24/apps/tarvolin.png \
    "$here"/hicolor/32x32/apps/tarvolin.png "$here"/hicolor/48x48/apps/tarvolin.png \
    "$here"/hicolor/64x64/apps/tarvolin.png "$here"/hicolor/256x256/apps/tarvolin.png \
    "$here/../windows/tarvolin.ico"

