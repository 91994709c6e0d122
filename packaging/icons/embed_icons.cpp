// Writes the windows' icon as plain pixels, from the installed hicolor PNGs, at build time:
//   embed_icons OUTPUT.cpp SIZE=PNG...
// Each bitmap is converted as the toolkit converts a decoded PNG for a pixmap (premultiplied
// ARGB32), so the windows carry the same pixels they would have decoded, without decoding.

#include <QFile>
#include <QImage>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: embed_icons OUTPUT.cpp SIZE=PNG...\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "embed_icons: cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    out << "// Made at build time by packaging/icons/embed_icons.cpp from "
           "packaging/icons/hicolor.\n"
           "#include \"app/icon_bitmaps.h\"\n\nnamespace tarvolin {\n\nnamespace {\n";
    QStringList sizes;
    for (int i = 2; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const QString size = argument.section(QLatin1Char('='), 0, 0);
        const QImage image = QImage(argument.section(QLatin1Char('='), 1))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull() || image.width() != size.toInt() || image.height() != size.toInt()) {
            std::fprintf(
                stderr, "embed_icons: %s is no %s-pixel square image\n", argv[i], qPrintable(size));
            return 1;
        }
        out << "\nconst quint32 pixels" << size << "[] = {";
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x, ++n)
                out << (n % 8 ? " " : "\n    ")
                    << QStringLiteral("0x%1,").arg(row[x], 8, 16, QLatin1Char('0'));
        }
        out << "\n};\n";
        sizes << size;
    }
    out << "\n} // namespace\n\nconst IconBitmap iconBitmaps[iconBitmapCount] = {\n";
    for (const QString& size : sizes)
        out << "    { " << size << ", pixels" << size << " },\n";
    out << "};\n\n} // namespace tarvolin\n";
    out.flush();
    return file.error() == QFile::NoError ? 0 : 1;
}
