// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the portable arithmetic: the same work on each implementation
// of Extended. This file is built once per implementation (bench_backends on
// the default one, bench_backends_mpfr on MPFR where the default is the x87
// unit); every benchmark name starts with the implementation, so the two
// outputs line up name by name:
//
//   build/bench/bench_backends --benchmark_min_time=0.5
//   build/bench/bench_backends_mpfr --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "mervolt/calc/calculators.h"
#include "mervolt/calc/extended.h"
#include "mervolt/calc/numtext.h"

#include "field_texts.h"

using mervolt::calc::Extended;

namespace {

#define BACKEND_NAME(name) MERVOLT_BENCH_BACKEND "/" name

// Texts as the fields hold them, and the ends of the range.
const std::vector<std::string>& texts()
{
    static const std::vector<std::string> t = [] {
        std::vector<std::string> out = mervolt::bench::FieldTexts();
        out.insert(out.end(), {"1e4932", "1e-4950"});
        return out;
    }();
    return t;
}

const std::vector<Extended>& values()
{
    static const std::vector<Extended> v = [] {
        std::vector<Extended> out;
        for (const std::string& text : texts())
            out.push_back(mervolt::calc::StrToFloat(text, '.'));
        out.push_back(Extended::fromInt(1) / Extended::fromInt(3));
        out.push_back(Extended::fromInt(16667) / Extended::fromInt(100));
        return out;
    }();
    return v;
}

void read(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& text : texts())
            benchmark::DoNotOptimize(mervolt::calc::StrToFloat(text, '.'));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts().size()));
}
BENCHMARK(read)->Name(BACKEND_NAME("StrToFloat"));

void write(benchmark::State& state)
{
    for (auto _ : state)
        for (const Extended& value : values())
            benchmark::DoNotOptimize(mervolt::calc::FloatToStr(value, '.'));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values().size()));
}
BENCHMARK(write)->Name(BACKEND_NAME("FloatToStr"));

// A chain of the four operations, rounding and storing, as a calculator
// strings them together: 64 steps per iteration.
void chain(benchmark::State& state)
{
    const Extended a = mervolt::calc::StrToFloat("133.33", '.');
    const Extended b = mervolt::calc::StrToFloat("13.5", '.');
    const Extended c = Extended::fromInt(3);
    for (auto _ : state) {
        Extended x = a;
        for (int i = 0; i < 8; ++i) {
            x = x * b + c;
            x = x / b - c;
            x = x * c - a;
            x = x / c + a;
        }
        benchmark::DoNotOptimize(x.round());
        benchmark::DoNotOptimize(x.store());
    }
    state.SetItemsProcessed(state.iterations() * 66);
}
BENCHMARK(chain)->Name(BACKEND_NAME("ArithmeticChain"));

// One whole memory-clock calculation: read, compute, round, write.
void memoryClock(benchmark::State& state)
{
    for (auto _ : state) {
        const mervolt::calc::MemoryClockResult result = mervolt::calc::ConvertMemoryClock("6", 1, '.');
        benchmark::DoNotOptimize(result.clock->data());
        benchmark::DoNotOptimize(result.effective->data());
    }
}
BENCHMARK(memoryClock)->Name(BACKEND_NAME("MemoryClock"));

}  // namespace

BENCHMARK_MAIN();
