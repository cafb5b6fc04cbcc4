// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the application icon's PNG pictures into a C++ source as decoded
// pixels, so that the program builds its icon without decoding PNGs (and
// without Qt looking through its image-format plugins) when it starts:
//
//   embed_icon OUTPUT.cpp PICTURE.png...
//
// Each picture is read with Qt's own PNG reader, the one the program used at
// start-up before, and written as 32-bit ARGB values (QImage::Format_ARGB32),
// row by row; the source defines mervolt::main::IconPictures().
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QString>

#include <cstdio>

namespace {

int Fail(const QString& message)
{
    std::fprintf(stderr, "embed_icon: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return Fail(QStringLiteral("usage: embed_icon OUTPUT.cpp PICTURE.png..."));

    QByteArray arrays;
    QByteArray table;
    for (int i = 2; i < argc; ++i) {
        const QString path = QFile::decodeName(argv[i]);
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);  // the built-in reader, no plugin
        QImage image;
        if (!reader.read(&image))
            return Fail(path + QStringLiteral(": ") + reader.errorString());
        if (image.width() != image.height())
            return Fail(path + QStringLiteral(": not square"));
        image.convertTo(QImage::Format_ARGB32);

        const QByteArray name = "k" + QByteArray::number(image.width());
        arrays += "const std::uint32_t " + name + "[] = {";
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            arrays += "\n   ";
            for (int x = 0; x < image.width(); ++x)
                arrays += " 0x" + QByteArray::number(row[x], 16).rightJustified(8, '0') + "u,";
        }
        arrays += "\n};\n\n";
        table += "    {" + QByteArray::number(image.width()) + ", " + name + "},\n";
    }

    QSaveFile output(QFile::decodeName(argv[1]));
    if (!output.open(QIODevice::WriteOnly))
        return Fail(output.fileName() + QStringLiteral(": ") + output.errorString());
    output.write(
        "// Written by embed_icon from the icon's PNG pictures; do not edit.\n"
        "#include \"icon_pictures.h\"\n\n"
        "namespace mervolt::main {\n\nnamespace {\n\n");
    output.write(arrays);
    output.write("const IconPicture kPictures[] = {\n");
    output.write(table);
    output.write(
        "};\n\n}  // namespace\n\n"
        "std::span<const IconPicture> IconPictures()\n{\n    return kPictures;\n}\n\n"
        "}  // namespace mervolt::main\n");
    if (!output.commit())
        return Fail(output.fileName() + QStringLiteral(": ") + output.errorString());
    return 0;
}
