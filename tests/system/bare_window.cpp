// SPDX-License-Identifier: GPL-3.0-or-later
// A plain Qt window, the control for the window-manager checks: what a
// window manager does to it, it does to any Qt program, so a check that
// fails for it too is a check that cannot pass on that window manager.
// Caption "Bare window"; ends with status 0 when the window is closed.
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLineEdit(QStringLiteral("a field")));
    window.resize(320, 120);
    window.move(200, 150);
    window.show();
    return QApplication::exec();
}
