#pragma once

#include <QtGlobal>

namespace tarvolin {

// One bitmap of the program's icon: size x size pixels, row by row from the top, each
// 0xAARRGGBB with its colour premultiplied by its alpha (QImage::Format_ARGB32_Premultiplied),
// as the toolkit keeps a pixmap decoded from the PNG. Kept plain rather than as PNG, so that a
// window takes its icon without decoding anything.
struct IconBitmap {
    int size;
    const quint32* pixels;
};

inline constexpr int iconBitmapCount = 8;
// Smallest first: 16, 22, 24, 32, 48, 64, 128 and 256 pixels square.
extern const IconBitmap iconBitmaps[iconBitmapCount];

} // namespace tarvolin
