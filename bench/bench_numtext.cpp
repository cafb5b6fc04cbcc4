// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing number texts, side by side with the C library's
// strtold and snprintf("%.15Lg") on the same inputs.
//
//   build-*/bench/bench_numtext --benchmark_min_time=0.5 --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// Pairs to compare, each registered right after the other so that both run
// under the same load of a shared machine: StrToFloat/<set> with
// strtold/<set>, FloatToStr/<set> with snprintf/<set>. Compare medians of
// CPU time. On a busy machine --benchmark_enable_random_interleaving=true
// spreads the repetitions of all of them over the run. The C library runs
// in the "C" locale here (nothing calls setlocale), so its decimal point is
// "." like ours. Nothing is allocated while reading; both sides of the
// writing pair put their text into a std::string, as FloatToStr returns one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mervolt/calc/extended.h"
#include "mervolt/calc/numtext.h"

#include "field_texts.h"

using mervolt::calc::Extended;

namespace {

// Long digit strings: 40, 100 and 200 digits, with and without a fraction.
std::vector<std::string> longTexts(int digits)
{
    std::string run;
    for (int i = 0; i < digits; ++i)
        run += static_cast<char>('0' + (i * 7 + 3) % 10);
    return {run, run.substr(0, digits / 2) + "." + run.substr(digits / 2), "0." + run};
}

const std::vector<std::string>& longTextsOf(int digits)
{
    static const std::vector<std::string> texts40 = longTexts(40);
    static const std::vector<std::string> texts100 = longTexts(100);
    static const std::vector<std::string> texts200 = longTexts(200);
    return digits == 40 ? texts40 : digits == 100 ? texts100 : texts200;
}

// Values as the calculators write them: results of a division or a rounding
// to places, and values read from the texts above.
const std::vector<Extended>& realisticValues()
{
    static const std::vector<Extended> values = [] {
        std::vector<Extended> v;
        for (const std::string& text : mervolt::bench::FieldTexts())
            v.push_back(mervolt::calc::StrToFloat(text, '.'));
        const auto ext = [](std::int64_t i) { return Extended::fromInt(i); };
        v.push_back(ext(16667) / ext(100));
        v.push_back(ext(1) / ext(3));
        v.push_back(ext(697) / ext(10));
        v.push_back(ext(1) / ext(6) * ext(100000));
        return v;
    }();
    return values;
}

std::vector<long double> nativeValues()
{
    std::vector<long double> native;
    for (const Extended& x : realisticValues())
        native.push_back(std::strtold(mervolt::calc::FloatToStr(x, '.').c_str(), nullptr));
    return native;
}

void readOurs(benchmark::State& state, const std::vector<std::string>& texts)
{
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(mervolt::calc::StrToFloat(text, '.'));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void readLibc(benchmark::State& state, const std::vector<std::string>& texts)
{
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void BM_StrToFloat_Realistic(benchmark::State& state) { readOurs(state, mervolt::bench::FieldTexts()); }
void BM_strtold_Realistic(benchmark::State& state) { readLibc(state, mervolt::bench::FieldTexts()); }
void BM_StrToFloat_Long(benchmark::State& state) { readOurs(state, longTextsOf(static_cast<int>(state.range(0)))); }
void BM_strtold_Long(benchmark::State& state) { readLibc(state, longTextsOf(static_cast<int>(state.range(0)))); }

void BM_FloatToStr_Realistic(benchmark::State& state)
{
    const std::vector<Extended>& values = realisticValues();
    for (auto _ : state)
        for (const Extended& x : values)
            benchmark::DoNotOptimize(mervolt::calc::FloatToStr(x, '.'));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void BM_snprintf_Realistic(benchmark::State& state)
{
    const std::vector<long double> values = nativeValues();
    for (auto _ : state)
        for (const long double x : values) {
            char text[32];
            std::snprintf(text, sizeof text, "%.15Lg", x);
            // Same work as ours: the text ends up in a string.
            benchmark::DoNotOptimize(std::string(text));
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

}  // namespace

BENCHMARK(BM_StrToFloat_Realistic);
BENCHMARK(BM_strtold_Realistic);
BENCHMARK(BM_StrToFloat_Long)->Arg(40);
BENCHMARK(BM_strtold_Long)->Arg(40);
BENCHMARK(BM_StrToFloat_Long)->Arg(100);
BENCHMARK(BM_strtold_Long)->Arg(100);
BENCHMARK(BM_StrToFloat_Long)->Arg(200);
BENCHMARK(BM_strtold_Long)->Arg(200);
BENCHMARK(BM_FloatToStr_Realistic);
BENCHMARK(BM_snprintf_Realistic);

BENCHMARK_MAIN();
