// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/main/about_box.h"

#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

#include "mervolt/main/application.h"
#include "mervolt/main/report_box.h"
#include "platform.h"

namespace mervolt::main {

// Builds the licence text and shows it in a modal box, reached by F1 or by a left click on one of
// the chosen labels. OfferAboutBox wires both routes to a window, and each ends in ShowAboutBox,
// which fills the box from AboutText and afterwards returns the focus. One click filter serves all
// the labels, remembering between events which of them was pressed.
QString AboutText()
{
    return QStringLiteral("Mervolt " MERVOLT_VERSION
                          "\n"
                          "A calculator for PC overclockers.\n"
                          "\n"
                          "Copyright \u00A9 2026 The Mervolt authors\n"
                          "\n"
                          "This program is free software: you can redistribute it and/or modify it "
                          "under the terms of the GNU General Public License as published by the Free "
                          "Software Foundation, either version 3 of the License, or (at your option) "
                          "any later version (GPL-3.0-or-later).\n"
                          "\n"
                          "This program is distributed in the hope that it will be useful, but WITHOUT "
                          "ANY WARRANTY; without even the implied warranty of MERCHANTABILITY or "
                          "FITNESS FOR A PARTICULAR PURPOSE. See the GNU General Public License for "
                          "more details.\n"
                          "\n"
                          "You should have received a copy of the GNU General Public License along "
                          "with this program%1. If not, see https://www.gnu.org/licenses/.\n"
                          "\n"
                          "%2\n"
                          "Source: the project's Git repository. The project has no public "
                          "address yet; its contact maintainers@mervolt.invalid stands in for one.")
        .arg(platform::LicenceCopyNote(), platform::ReadMoreLine());
}

void ShowAboutBox(QWidget* owner)
{
    // Noted before the box opens, as the box takes the focus. exec() runs an event loop in which
    // the control may be deleted; the QPointer then turns null and the focus is left alone.
    QPointer<QWidget> focus = owner ? owner->focusWidget() : nullptr;
    ReportBox box(QMessageBox::NoIcon, QStringLiteral("About Mervolt"), AboutText(), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setIconPixmap(ApplicationIcon().pixmap(64));
    box.exec();
    // Back to the control that had the focus, once the window is active again.
    if (focus && focus->isEnabled())
        focus->setFocus(Qt::OtherFocusReason);
}

namespace {

// Turns a left click (press and release inside) on a label into the box.
class LabelClicks : public QObject {
public:
    // The window is the parent, so the filter is deleted with it and the reference needs no check.
    explicit LabelClicks(QWidget& window) : QObject(&window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast holds because OfferAboutBox installs the filter on labels only.
        auto* label = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt sends the second press of a double click as MouseButtonDblClick, so it has to arm the
        // label too.
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                pressed_ = label->isEnabled() ? label : nullptr;
            break;
        case QEvent::MouseButtonRelease: {
            const auto* release = static_cast<QMouseEvent*>(event);
            if (release->button() != Qt::LeftButton)
                break;
            // The position is relative to the label that was pressed: on a label 100 wide, a
            // release at x = 120 is outside and cancels the click.
            const bool click =
                pressed_ == label && label->isEnabled() && label->rect().contains(release->position().toPoint());
            // Cleared before the box opens, since its event loop can bring further mouse events
            // through this filter.
            pressed_ = nullptr;
            if (click)
                ShowAboutBox(&window_);
            break;
        }
        default:
            break;
        }
        // The filter only watches; the label still gets its events.
        return false;
    }

private:
    QWidget& window_;
    QPointer<QWidget> pressed_;
};

}  // namespace

// Call once per window: a second F1 shortcut would make the key ambiguous, and Qt then doesn't
// emit activated(). The labels must not be null.
void OfferAboutBox(QWidget& window, std::initializer_list<QLabel*> labels)
{
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    f1->setObjectName(QStringLiteral("AboutShortcut"));
    QObject::connect(f1, &QShortcut::activated, &window, [&window] { ShowAboutBox(&window); });
    auto* clicks = new LabelClicks(window);
    for (QLabel* label : labels) {
        label->installEventFilter(clicks);
        label->setToolTip(QStringLiteral("About Mervolt (F1)"));
    }
}

}  // namespace mervolt::main
