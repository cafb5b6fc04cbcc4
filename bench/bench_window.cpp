// SPDX-License-Identifier: GPL-3.0-or-later
// One whole memory-converter click through the window: the mouse press and
// release on "=", the handler reading the access time, the calculation and
// both results written into their fields.
//
//   build/bench/bench_window
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include "mervolt/main/frmzarkfeld.h"

namespace {

using mervolt::main::TFRMzarkfeld;

void ClickMemoryConverter(benchmark::State& state, bool repaint)
{
    TFRMzarkfeld window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the window was never shown");
        return;
    }
    QTest::keyClicks(window.EDITns, QStringLiteral("6"));
    for (auto _ : state) {
        QTest::mouseClick(window.BTNumrechnen, Qt::LeftButton);
        if (repaint)
            QCoreApplication::processEvents();
    }
    if (window.EDITnsmhz->text() != QStringLiteral("166.67") || window.EDITmhz1->text() != QStringLiteral("333.34"))
        state.SkipWithError("the converter gave wrong results");
}

// The click and the handler alone.
void BM_MemoryConverterClick(benchmark::State& state) { ClickMemoryConverter(state, false); }
BENCHMARK(BM_MemoryConverterClick);

// The click, then the repaint of the fields it changed.
void BM_MemoryConverterClickAndRepaint(benchmark::State& state) { ClickMemoryConverter(state, true); }
BENCHMARK(BM_MemoryConverterClickAndRepaint);

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
