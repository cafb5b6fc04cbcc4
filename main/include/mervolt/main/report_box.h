// SPDX-License-Identifier: GPL-3.0-or-later
// The message box of the error report and the About box, made to fit the
// screen.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>

namespace mervolt::main {

// A QMessageBox that fits the available area of its screen, its frame
// included, at every scale. Where its text at the width Qt gives it (at most
// the area's width) makes it taller than the area, the text scrolls in a
// frameless area of its own and the box takes the area's height, with the
// buttons below the text, where they stay reachable; otherwise it is the
// box Qt lays out. Either way it opens inside the area, centred over its
// owner's window as far as the area allows, and stays there when it is
// fitted again.
class ReportBox : public QMessageBox {
    Q_OBJECT

public:
    ReportBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* owner);

    // The area the text scrolls in; nullptr while the text fits.
    QScrollArea* textScroller() const { return scroller_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The frame the window manager puts around the box: as it is, once the
    // box is shown and framed, else as around its owner's window.
    QMargins frameMargins() const;
    void fitOnScreen();

    QPointer<QScrollArea> scroller_;
    QMargins fitted_;  // the frame it was last fitted with
    QPoint centre_;    // where its outer rectangle is centred, as far as it can
    bool centred_ = false;
    bool fitting_ = false;
    bool watching_ = false;  // for the frame the window manager puts around it
};

}  // namespace mervolt::main
