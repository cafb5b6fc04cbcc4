// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the window tests inside one QApplication, on the offscreen platform
// unless another one is asked for, under an English locale, in the style the
// program draws its window in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "locales.h"
#include "mervolt/main/looks.h"

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(mervolt::main::testing::EnglishLocale());
    QApplication application(argc, argv);
    mervolt::main::UseLayoutStyle();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
