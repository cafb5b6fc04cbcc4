// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's floor for Mervolt's start-up: a bare Qt window with the same
// number and kinds of widgets as Mervolt's, at the same places, with no logic
// behind them. Only its caption changes, every two seconds, as Mervolt's does.
// bench/startup/startup.sh measures both side by side.
#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <vector>

namespace {

enum class Kind { Group, Edit, Output, Combo, Button, Label };
enum class Face { Window, Small, SmallBold, Large, LargeBold, Tiny };

struct Control {
    Kind kind;
    int parent;  // index into the table of an earlier group box; -1: the window
    int left, top, width, height;
    Face face;
    const char* text;
};

// Four group boxes, 13 edits (five of them outputs), 3 editable combo boxes,
// 5 push buttons and 24 labels.
constexpr std::array kControls{
    Control{Kind::Group, -1, 8, 8, 281, 73, Face::Window, "RAM"},                   // 0
    Control{Kind::Edit, 0, 8, 16, 25, 21, Face::Small, ""},
    Control{Kind::Label, 0, 32, 16, 17, 20, Face::Large, "ns"},
    Control{Kind::Combo, 0, 112, 16, 49, 21, Face::Small, "SDR|DDR|QDR"},
    Control{Kind::Button, 0, 232, 16, 41, 25, Face::LargeBold, "="},
    Control{Kind::Output, 0, 8, 40, 49, 21, Face::SmallBold, ""},
    Control{Kind::Label, 0, 56, 40, 33, 20, Face::Large, "MHz"},
    Control{Kind::Output, 0, 112, 40, 49, 21, Face::SmallBold, ""},
    Control{Kind::Label, 0, 160, 40, 70, 20, Face::Large, "MHz (eff.)"},
    Control{Kind::Group, -1, 8, 88, 281, 49, Face::Window, "CFM <--> m³/h"},       // 9
    Control{Kind::Edit, 9, 8, 16, 49, 21, Face::Small, ""},
    Control{Kind::Label, 9, 56, 16, 34, 20, Face::Large, "CFM"},
    Control{Kind::Label, 9, 104, 16, 11, 20, Face::LargeBold, "="},
    Control{Kind::Edit, 9, 128, 16, 49, 21, Face::Small, ""},
    Control{Kind::Label, 9, 176, 16, 31, 20, Face::Large, "m³/h"},
    Control{Kind::Button, 9, 232, 16, 41, 25, Face::LargeBold, "="},
    Control{Kind::Group, -1, 8, 144, 281, 73, Face::Window, "Rating"},              // 16
    Control{Kind::Label, 16, 8, 16, 51, 13, Face::Small, "CPU clock"},
    Control{Kind::Edit, 16, 112, 16, 41, 21, Face::Small, ""},
    Control{Kind::Label, 16, 152, 16, 33, 20, Face::Large, "MHz"},
    Control{Kind::Button, 16, 232, 16, 41, 25, Face::LargeBold, "="},
    Control{Kind::Label, 16, 8, 40, 34, 13, Face::Small, "Rating:"},
    Control{Kind::Edit, 16, 112, 40, 41, 21, Face::Small, ""},
    Control{Kind::Label, 16, 152, 40, 9, 20, Face::Large, "+"},
    Control{Kind::Group, -1, 8, 224, 281, 169, Face::Window, "CPU"},                // 24
    Control{Kind::Label, 24, 8, 16, 41, 13, Face::Small, "Multiplier"},
    Control{Kind::Edit, 24, 96, 16, 33, 21, Face::Small, ""},
    Control{Kind::Button, 24, 232, 16, 41, 25, Face::LargeBold, "="},
    Control{Kind::Label, 24, 8, 40, 49, 13, Face::Small, "FSB clock"},
    Control{Kind::Combo, 24, 96, 40, 65, 21, Face::Small, "100.00|133.33|166.67|200.00"},
    Control{Kind::Label, 24, 168, 40, 33, 20, Face::Large, "MHz"},
    Control{Kind::Label, 24, 8, 64, 45, 13, Face::Small, "CPU type"},
    Control{Kind::Combo, 24, 96, 64, 137, 21, Face::Small,
            "Athlon XP|Athlon Thunderbird|Pentium IV (Willamette)|Pentium IV (Northwood)|"
            "Duron (Spitfire)|Duron (Morgan)"},
    Control{Kind::Label, 24, 8, 88, 68, 13, Face::Small, "CORE voltage"},
    Control{Kind::Edit, 24, 96, 88, 49, 21, Face::Small, ""},
    Control{Kind::Label, 24, 152, 88, 28, 20, Face::Large, "Volt"},
    Control{Kind::Label, 24, 224, 104, 30, 13, Face::Window, "Power"},
    Control{Kind::Label, 24, 8, 120, 25, 13, Face::Small, "CPU:"},
    Control{Kind::Label, 24, 80, 120, 25, 13, Face::Small, "AGP:"},
    Control{Kind::Label, 24, 152, 120, 20, 13, Face::Small, "PCI:"},
    Control{Kind::Label, 24, 224, 120, 51, 13, Face::Window, "Dissipation"},
    Control{Kind::Output, 24, 8, 136, 49, 21, Face::SmallBold, ""},
    Control{Kind::Output, 24, 80, 136, 49, 21, Face::SmallBold, ""},
    Control{Kind::Output, 24, 152, 136, 49, 21, Face::SmallBold, ""},
    Control{Kind::Output, 24, 224, 136, 49, 21, Face::SmallBold, ""},
    Control{Kind::Label, -1, 8, 400, 83, 13, Face::Window, "The Mervolt authors"},
    Control{Kind::Button, -1, 114, 400, 69, 27, Face::Window, "Close"},
    Control{Kind::Label, -1, 232, 400, 56, 13, Face::Window, " Version 1.4"},
    Control{Kind::Label, -1, 8, 416, 55, 12, Face::Tiny, "Contact: none"},
};

QFont fontFor(Face face) {
    QFont font;
    switch (face) {
    case Face::Window:
    case Face::Small: font.setPixelSize(11); break;
    case Face::SmallBold: font.setPixelSize(11); font.setBold(true); break;
    case Face::Large: font.setPixelSize(16); break;
    case Face::LargeBold: font.setPixelSize(16); font.setBold(true); break;
    case Face::Tiny: font.setPixelSize(9); break;
    }
    return font;
}

QWidget* makeControl(const Control& c, QWidget* parent) {
    switch (c.kind) {
    case Kind::Group: return new QGroupBox(QString::fromUtf8(c.text), parent);
    case Kind::Edit: return new QLineEdit(parent);
    case Kind::Output: {
        auto* edit = new QLineEdit(parent);
        edit->setEnabled(false);
        edit->setFocusPolicy(Qt::NoFocus);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, Qt::black);
        edit->setPalette(palette);
        return edit;
    }
    case Kind::Combo: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->addItems(QString::fromUtf8(c.text).split(QLatin1Char('|')));
        return combo;
    }
    case Kind::Button: return new QPushButton(QString::fromUtf8(c.text), parent);
    case Kind::Label: return new QLabel(QString::fromUtf8(c.text), parent);
    }
    return nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The same built-in style the real window uses.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(style);

    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::MSWindowsFixedSizeDialogHint);
    window.setWindowTitle(QStringLiteral("Mervolt"));
    window.setFixedSize(297, 429);
    window.move(491, 198);

    std::vector<QWidget*> widgets;
    widgets.reserve(kControls.size());
    for (const Control& c : kControls) {
        QWidget* parent = c.parent < 0 ? &window : widgets[static_cast<std::size_t>(c.parent)];
        QWidget* widget = makeControl(c, parent);
        widget->setGeometry(c.left, c.top, c.width, c.height);
        widget->setFont(fontFor(c.face));
        widgets.push_back(widget);
    }

    // The caption changes every two seconds; the second timer stays idle, as
    // Mervolt's animation timer does until Close.
    QTimer caption;
    caption.setInterval(2000);
    bool flipped = false;
    QObject::connect(&caption, &QTimer::timeout, &window, [&] {
        flipped = !flipped;
        window.setWindowTitle(flipped ? QStringLiteral("          Mervolt")
                                      : QStringLiteral("Mervolt"));
    });
    caption.start();
    QTimer idle;
    idle.setInterval(1);

    window.show();
    return app.exec();
}
