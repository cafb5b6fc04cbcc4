// SPDX-License-Identifier: GPL-3.0-or-later
// The error report: how a failure of a calculation is shown to the user.
#pragma once

#include <string_view>

class QWidget;

namespace mervolt::main {

// Shows a failure's message as the error report: a modal message box with
// the error icon, the single button OK, the message with its full stop (see
// calc::ReportText) as plain text, and the application title as caption.
// Returns when the user has closed it.
void ShowErrorReport(QWidget* owner, std::string_view message);

}  // namespace mervolt::main
