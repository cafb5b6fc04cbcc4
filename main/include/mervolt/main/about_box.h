// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: the program's name and version, its copyright, its licence
// with the no-warranty notice, and where its manual page and its source are.
#pragma once

#include <QString>

#include <initializer_list>

class QLabel;
class QWidget;

namespace mervolt::main {

// The box's text, plain; the version is that of `mervolt --version`.
QString AboutText();

// Shows the About box: modal, like the error report, with the single button
// OK and the program's icon. Returns when the user has closed it; the window
// then has its focus back where it was.
void ShowAboutBox(QWidget* owner);

// F1 anywhere in `window`, and a left click on any of `labels` (the credit
// and contact lines), open the About box while the window takes input.
void OfferAboutBox(QWidget& window, std::initializer_list<QLabel*> labels);

}  // namespace mervolt::main
