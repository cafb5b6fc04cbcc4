// SPDX-License-Identifier: GPL-3.0-or-later
// The application icon, built from pixels compiled into the program: every
// size shows exactly what its PNG in packaging/icons shows.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include "mervolt/main/application.h"

namespace mervolt::main::testing {
namespace {

TEST(ApplicationIcon, EverySizeIsItsPngPixelForPixel)
{
    const QIcon icon = ApplicationIcon();
    const QList<int> sizes = {MERVOLT_ICON_SIZES};  // the pictures the build embeds
    QList<QSize> expectedSizes;
    for (const int size : sizes)
        expectedSizes << QSize(size, size);
    EXPECT_EQ(icon.availableSizes(), expectedSizes);

    for (const int size : sizes) {
        SCOPED_TRACE("size " + std::to_string(size));
        QImageReader reader(QStringLiteral(MERVOLT_ICON_DIR "/mervolt-%1.png").arg(size));
        QImage png;
        ASSERT_TRUE(reader.read(&png)) << reader.errorString().toStdString();
        // Both through a pixmap, as the window system gets them.
        const QImage expected = QPixmap::fromImage(png).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage shown = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), QSize(size, size));
        EXPECT_TRUE(shown == expected);
    }
}

}  // namespace
}  // namespace mervolt::main::testing
