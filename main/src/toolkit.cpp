#include "mervolt/window/toolkit.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QStringList>

#include "mervolt/calc/failures.h"

namespace mervolt::window {

// ---- Named colours.

QColor ColourOf(Colour colour)
{
    const QPalette desktop = QApplication::palette();
    switch (colour) {
    case Colour::clWindow:
        return desktop.color(QPalette::Active, QPalette::Base);
    case Colour::clWindowText:
        return desktop.color(QPalette::Active, QPalette::Text);
    case Colour::clBtnFace:
        return desktop.color(QPalette::Active, QPalette::Window);
    case Colour::clBlack:
        return QColor(0, 0, 0);
    case Colour::clGray:
        return QColor(128, 128, 128);
    }
    return {};
}

// ---- Fonts.

namespace {

QString FamilyOf(Face face)
{
    switch (face) {
    case Face::Window:
    case Face::Small:
        return QStringLiteral("DejaVu Sans");
    }
    return {};
}

}  // namespace

QFont FontOf(FontSpec spec)
{
    QFont font(FamilyOf(spec.face));
    font.setPixelSize(spec.pixelSize);
    font.setBold(spec.bold);
    return font;
}

// ---- Decimal separator.

namespace {

char separator = '.';

}  // namespace

char DecimalSeparator()
{
    return separator;
}

char DecimalSeparatorOf(const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    if (point.size() != 1 || point.at(0).unicode() > 0x7F)
        return '.';
    return static_cast<char>(point.at(0).unicode());
}

void TakeDecimalSeparator()
{
    separator = DecimalSeparatorOf(QLocale());
}

// ---- Application title.

namespace {

struct Title {
    QString text;
    bool set = false;
};

Title& title()
{
    static Title value;
    return value;
}

}  // namespace

QString ApplicationTitleFrom(QStringView executablePath)
{
    QStringView name = executablePath.mid(executablePath.lastIndexOf(u'/') + 1);
    if (const auto dot = name.indexOf(u'.'); dot >= 0)
        name = name.left(dot);
    // The first character may be a surrogate pair; it stays whole.
    const qsizetype first = (name.size() > 1 && name.at(0).isHighSurrogate()) ? 2 : 1;
    if (name.size() <= first)
        return name.toString();
    return name.left(first).toString() + name.mid(first).toString().toLower();
}

QString ApplicationTitle()
{
    if (!title().set) {
        const QStringList arguments = QCoreApplication::arguments();
        SetApplicationTitle(ApplicationTitleFrom(arguments.isEmpty() ? QString() : arguments.first()));
    }
    return title().text;
}

void SetApplicationTitle(const QString& text)
{
    title() = {text, true};
}

// ---- Error report.

void ShowErrorReport(QWidget* owner, std::string_view message)
{
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(),
                    QString::fromStdString(calc::ReportText(message)), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace mervolt::window
