// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit layer under the window, one header per concern:
//   looks.h              named colours, fonts, the style
//   timers.h             starting a timer, and its failure
//   decimal_separator.h  the locale's separator and its watcher
//   application.h        display platform, application title and icon, Qt's texts
//   error_report.h       the report of a failed calculation
#pragma once

#include "mervolt/main/application.h"
#include "mervolt/main/decimal_separator.h"
#include "mervolt/main/error_report.h"
#include "mervolt/main/looks.h"
#include "mervolt/main/timers.h"
