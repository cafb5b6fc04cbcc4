// SPDX-License-Identifier: GPL-3.0-or-later
// Runs two builds of backend_cases on the same cases and reports every line
// where their results differ. Exits 0 only when both ran to the end, gave the
// same number of lines and agreed on each.
//
//   compare_backends [--cases N] [--seed S] -- COMMAND_A... -- COMMAND_B...
//
// Each command is a program and its arguments (a target program under an
// emulator, for instance); "<cases> <seed>" are appended to both. The number
// of cases is --cases, else the quick run below; MERVOLT_BACKEND_CASES in the
// environment overrides both, for a long run on demand (millions take a few
// minutes).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kQuickCases = "100000";
constexpr const char* kSeed = "20240607";
constexpr int kShown = 10;

struct Child {
    pid_t pid = -1;
    std::FILE* output = nullptr;
};

Child start(std::vector<std::string> command)
{
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    for (auto& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    Child child;
    const int error = posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (error != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(error));
        std::exit(2);
    }
    child.output = fdopen(fds[0], "r");
    return child;
}

// Reads one line without its newline; false at the end of the output.
bool readLine(std::FILE* in, std::string& line)
{
    line.clear();
    int c;
    while ((c = std::fgetc(in)) != EOF && c != '\n')
        line += static_cast<char>(c);
    return c != EOF || !line.empty();
}

bool finish(Child& child, const std::string& name)
{
    std::fclose(child.output);
    int status = 0;
    waitpid(child.pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    std::fprintf(stderr, "%s did not finish cleanly (status %d)\n", name.c_str(), status);
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string cases = kQuickCases;
    std::string seed = kSeed;
    std::vector<std::vector<std::string>> commands;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--cases" && i + 1 < argc)
            cases = argv[++i];
        else if (arg == "--seed" && i + 1 < argc)
            seed = argv[++i];
        else if (arg == "--")
            commands.emplace_back();
        else if (!commands.empty())
            commands.back().push_back(arg);
        else {
            std::fprintf(stderr, "unexpected argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (const char* longRun = std::getenv("MERVOLT_BACKEND_CASES"); longRun && *longRun)
        cases = longRun;
    if (commands.size() != 2 || commands[0].empty() || commands[1].empty()) {
        std::fprintf(stderr, "usage: %s [--cases N] [--seed S] -- COMMAND_A... -- COMMAND_B...\n", argv[0]);
        return 2;
    }
    const std::string nameA = commands[0][0];
    const std::string nameB = commands[1][0];
    for (auto& command : commands) {
        command.push_back(cases);
        command.push_back(seed);
    }

    Child a = start(commands[0]);
    Child b = start(commands[1]);
    long lines = 0;
    long mismatches = 0;
    bool ok = true;
    std::string lineA;
    std::string lineB;
    for (;;) {
        const bool moreA = readLine(a.output, lineA);
        const bool moreB = readLine(b.output, lineB);
        if (!moreA && !moreB)
            break;
        if (moreA != moreB) {
            std::fprintf(stderr, "the outputs end at different lines (after %ld)\n", lines);
            ok = false;
            break;
        }
        ++lines;
        if (lineA != lineB && ++mismatches <= kShown)
            std::fprintf(stderr, "mismatch:\n  %s\n  %s\n", lineA.c_str(), lineB.c_str());
    }
    ok = finish(a, nameA) && ok;
    ok = finish(b, nameB) && ok;
    std::printf("%s cases, seed %s: %ld lines compared, %ld mismatches\n", cases.c_str(), seed.c_str(), lines,
                mismatches);
    return ok && mismatches == 0 && lines > 0 ? 0 : 1;
}
