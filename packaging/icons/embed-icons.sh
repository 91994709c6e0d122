#!/bin/sh
# Writes app/icon_bitmaps.cpp, the hicolor PNGs as plain pixels for the windows' icon; run it
# again after changing the PNGs (render-icons.sh does). Needs ImageMagick.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../app/icon_bitmaps.cpp"
sizes="16 22 24 32 48 64 128 256"

{
    echo "// Made by packaging/icons/embed-icons.sh from packaging/icons/hicolor: do not edit."
    echo "// clang-format off"
    echo '#include "app/icon_bitmaps.h"'
    echo
    echo "namespace tarvolin {"
    echo
    echo "namespace {"
    for size in $sizes; do
        echo
        echo "const quint32 pixels$size[] = {"
        # RGBA bytes in, 0xAARRGGBB words out, eight to a line, each colour multiplied by the
        # alpha and rounded as the toolkit does it.
        convert "$here/hicolor/${size}x${size}/apps/tarvolin.png" -depth 8 RGBA:- \
            | od -An -v -tu1 | tr -s ' \n' '\n\n' | grep . \
            | awk 'function pm(c, a) { c = c * a; return int((c + int(c / 256) + 128) / 256) }
                { b[n++ % 4] = $1 }
                n % 4 == 0 {
                    a = b[3]
                    w[m++] = sprintf("0x%02x%02x%02x%02x", a, pm(b[0], a), pm(b[1], a), pm(b[2], a))
                }
                END { for (i = 0; i < m; i += 8) {
                        line = "   "
                        for (j = i; j < i + 8 && j < m; j++) line = line " " w[j] ","
                        print line } }'
        echo "};"
        echo "static_assert(sizeof(pixels$size) == $size * $size * sizeof(quint32));"
    done
    echo
    echo "} // namespace"
    echo
    echo "const IconBitmap iconBitmaps[iconBitmapCount] = {"
    for size in $sizes; do
        echo "    { $size, pixels$size },"
    done
    echo "};"
    echo
    echo "} // namespace tarvolin"
} >"$out"
