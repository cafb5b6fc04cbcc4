// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/main/error_report.h"

#include <QMessageBox>
#include <QString>

#include "mervolt/calc/failures.h"
#include "mervolt/main/accessibility.h"
#include "mervolt/main/application.h"
#include "mervolt/main/report_box.h"

namespace mervolt::main {

// Shows a failure's message, as shaped by ReportText, in a critical message box and returns once
// the user has dismissed it.
void ShowErrorReport(QWidget* owner, std::string_view message)
{
    ReportBox box(QMessageBox::Critical, ApplicationTitle(), QString::fromStdString(calc::ReportText(message)),
                  QMessageBox::Ok, owner);
    // Keeps characters such as < in the message from being read as markup.
    box.setTextFormat(Qt::PlainText);
    ExposeReportLanguage(box);
    box.exec();
}

}  // namespace mervolt::main
