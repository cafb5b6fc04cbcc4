// SPDX-License-Identifier: GPL-3.0-or-later
// The monkey test: a long seeded random session at the real window. It must
// neither crash nor hang, and every check of the monkey must hold after every
// action (see monkey.h).
//
//   MERVOLT_MONKEY_SEED     the seed (decimal or 0x hex); a fixed one by default
//   MERVOLT_MONKEY_ACTIONS  how many actions; longer runs: raise it
//   MERVOLT_MONKEY_VERBOSE  when set, every action and report is printed
//
// A failure prints the seed and the number of actions that replay it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "monkey.h"

#ifndef MERVOLT_MONKEY_DEFAULT_ACTIONS
#define MERVOLT_MONKEY_DEFAULT_ACTIONS 4000
#endif

namespace mervolt::main::testing {
namespace {

constexpr std::uint64_t kDefaultSeed = 20020524;
// No action takes more than a fraction of a second, even under the
// sanitizers; one that takes this long hangs.
constexpr std::chrono::seconds kStallLimit{60};

std::uint64_t Setting(const char* variable, std::uint64_t fallback)
{
    const QByteArray value = qgetenv(variable);
    if (value.isEmpty())
        return fallback;
    bool ok = false;
    const qulonglong number = value.toULongLong(&ok, 0);
    if (!ok) {
        ADD_FAILURE() << variable << "=" << value.toStdString() << " is no number";
        return fallback;
    }
    return number;
}

// Ends the process when the session makes no progress for the stall limit,
// saying which action hung and how to replay it.
class Watchdog {
public:
    // replay: how to replay the session up to a given action.
    Watchdog(std::function<std::string(long action)> replay, std::function<std::string()> currentAction)
        : replay_(std::move(replay)), currentAction_(std::move(currentAction)), thread_([this] { watch(); })
    {
    }

    ~Watchdog()
    {
        {
            std::lock_guard lock(lock_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void beat()
    {
        std::lock_guard lock(lock_);
        ++beats_;
    }

private:
    void watch()
    {
        std::unique_lock lock(lock_);
        for (long seen = -1; !stopping_;) {
            if (beats_ == seen) {
                std::fprintf(stderr, "monkey: no progress for %lld s during %s\nmonkey: replay with %s\n",
                             static_cast<long long>(kStallLimit.count()), currentAction_().c_str(),
                             replay_(beats_ + 1).c_str());
                std::fflush(stderr);
                std::abort();
            }
            seen = beats_;
            wake_.wait_for(lock, kStallLimit, [this] { return stopping_; });
        }
    }

    std::function<std::string(long action)> replay_;
    std::function<std::string()> currentAction_;
    std::mutex lock_;
    std::condition_variable wake_;
    long beats_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the rest is set up
};

std::string Replay(std::uint64_t seed, std::uint64_t actions)
{
    return "MERVOLT_MONKEY_SEED=" + std::to_string(seed) + " MERVOLT_MONKEY_ACTIONS=" + std::to_string(actions);
}

TEST(Monkey, ARandomSessionKeepsEveryFieldSoundAndEveryCalculationExact)
{
    const std::uint64_t seed = Setting("MERVOLT_MONKEY_SEED", kDefaultSeed);
    const std::uint64_t actions = Setting("MERVOLT_MONKEY_ACTIONS", MERVOLT_MONKEY_DEFAULT_ACTIONS);
    SCOPED_TRACE("monkey seed " + std::to_string(seed));
    std::cout << "monkey: seed " << seed << ", " << actions << " actions" << std::endl;

    const auto started = std::chrono::steady_clock::now();
    Monkey monkey(seed);
    Watchdog watchdog([seed](long action) { return Replay(seed, static_cast<std::uint64_t>(action)); },
                      [&monkey] { return monkey.currentAction(); });
    for (std::uint64_t done = 1; done <= actions; ++done) {
        monkey.act();
        watchdog.beat();
        if (HasFailure()) {
            std::ostringstream story;
            for (const std::string& line : monkey.recentActions())
                story << "  " << line << "\n";
            ADD_FAILURE() << "stopped after action " << done << "; replay with " << Replay(seed, done)
                          << "\nthe last actions:\n"
                          << story.str();
            break;
        }
    }

    const Monkey::Tally& tally = monkey.tally();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::cout << "monkey: " << tally.actions << " actions in " << took.count() << " s: " << tally.calculations
              << " calculations, " << tally.reports << " reports, " << tally.exactnessChecks << " exactness checks, "
              << tally.closeUps << " close-ups, " << tally.choices << " types chosen without the list, "
              << tally.separatorChanges << " separator changes" << std::endl;
    // A session in which nothing was calculated or nothing failed proves little.
    if (!HasFailure() && tally.actions >= 1000) {
        EXPECT_GT(tally.calculations, tally.actions / 50);
        EXPECT_GT(tally.reports, tally.actions / 50);
        EXPECT_GT(tally.closeUps, 0);
        EXPECT_GT(tally.choices, 0);
    }
}

}  // namespace
}  // namespace mervolt::main::testing
