// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's floor for Mervolt's start-up: a bare Qt window built from
// Mervolt's own control table (the same widgets at the same places, with the
// same fonts and texts) but plain Qt widgets with no logic behind them. Only
// its caption changes, every two seconds, as Mervolt's does.
// bench/startup/startup.sh measures both side by side.
#include "bare_window.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <map>
#include <string_view>

#include "mervolt/main/frmzarkfeld.h"
#include "mervolt/main/layout.h"
#include "mervolt/main/looks.h"

namespace {

using mervolt::main::ControlSpec;
using mervolt::main::Kind;

QWidget* makeControl(const ControlSpec& row, QWidget* parent)
{
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
    case Kind::GroupBox:
        return new QGroupBox(text, parent);
    case Kind::Edit:
        return new QLineEdit(text, parent);
    case Kind::Output: {
        auto* edit = new QLineEdit(text, parent);
        edit->setEnabled(false);
        edit->setFocusPolicy(Qt::NoFocus);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, Qt::black);
        edit->setPalette(palette);
        return edit;
    }
    case Kind::ComboBox:
    case Kind::NumberComboBox: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        for (const char* item : row.items)
            combo->addItem(QString::fromUtf8(item));
        combo->setCurrentIndex(row.itemIndex);
        if (row.itemIndex < 0)
            combo->setEditText(text);
        return combo;
    }
    case Kind::Button:
        return new QPushButton(text, parent);
    case Kind::Label:
        return new QLabel(text, parent);
    }
    return nullptr;
}

}  // namespace

int mervolt::bench::RunBareWindow(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The same style the real window uses (Linux: the built-in "Windows";
    // Windows: the native one).
    mervolt::main::UseLayoutStyle();

    QWidget window(nullptr, mervolt::main::TFRMzarkfeld::kWindowFlags);
    window.setWindowTitle(QStringLiteral("Mervolt"));
    window.setFont(mervolt::main::FontOf(mervolt::main::kWindowFont));
    window.setFixedSize(mervolt::main::kClientSize);
    window.move(mervolt::main::kWindowPosition);

    std::map<std::string_view, QWidget*> groups;
    for (const ControlSpec& row : mervolt::main::FormControls()) {
        QWidget* widget = makeControl(row, row.parent ? groups.at(row.parent) : &window);
        widget->setGeometry(row.rect);
        widget->setFont(mervolt::main::FontOf(row.font));
        if (row.kind == Kind::GroupBox)
            groups.emplace(row.name, widget);
    }

    // The caption changes every two seconds; the second timer stays idle, as
    // Mervolt's animation timer does until Close.
    QTimer caption;
    caption.setInterval(2000);
    bool flipped = false;
    QObject::connect(&caption, &QTimer::timeout, &window, [&] {
        flipped = !flipped;
        window.setWindowTitle(flipped ? QStringLiteral("          Mervolt") : QStringLiteral("Mervolt"));
    });
    caption.start();
    QTimer idle;
    idle.setInterval(1);

    window.show();
    return app.exec();
}
