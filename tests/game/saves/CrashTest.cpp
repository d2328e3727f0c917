// The game binary killed (SIGKILL) at every write, sync and rename of its player data and at random
// moments, in a first and in a later session, without the developer panel as players run it. After every
// kill the next start must find the progress of the last completed run, never less, both save files from
// the same moment, and no temporary file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>  // Required for: setrlimit(), a file-size limit for the game
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/HeadlessGame.hpp"
#include "app/TemporaryFolder.hpp"
#include "engine/storage/DataFolder.hpp"
#include "game/root/RootManager.hpp"
#include "game/saves/SaveSystem.hpp"

extern char** environ;

namespace rw::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 2;  // runs per session: each ends with a save of both records
constexpr const char* kSeed = "11";

/// What the saves hold that a run changes: money, level and the five upgrade levels.
struct Progress {
    int money = 0;
    int level = 1;
    std::array<int, 5> upgrades{1, 1, 1, 1, 1};
    bool operator==(const Progress&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Progress& p) {
    out << "money " << p.money << ", level " << p.level << ", upgrades";
    for (int u : p.upgrades) out << ' ' << u;
    return out;
}

struct Child {
    bool killed = false;  // by SIGKILL
    int signal = 0;       // the signal that ended it, if any
    int exitCode = -1;
    std::string out;
};

/// A started `rootward sim`, its output going to a file beside its data folder.
struct Started {
    pid_t pid = -1;
    fs::path outFile;
};

/// Starts `rootward sim` on `dir` with `fault` in ROOTWARD_IO_FAULT (none when empty).
Started StartGame(const fs::path& dir, int runs, const std::string& fault) {
    static int startedCount = 0;  // each game its own output file, also two on one folder
    Started started{-1, dir.string() + "." + std::to_string(++startedCount) + ".out"};
    std::vector<std::string> args = {ROOTWARD_BINARY, "sim",        "--runs",          std::to_string(runs),
                                     "--seed",        kSeed,        "--policy",        "cheapest",
                                     "--data-dir",    dir.string(), "--no-debug-panel"};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("ROOTWARD_IO_FAULT=")) env.emplace_back(*e);
    if (!fault.empty()) env.push_back("ROOTWARD_IO_FAULT=" + fault);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, started.outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (started.outFile.string() + ".err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int spawned = posix_spawn(&started.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << ROOTWARD_BINARY;
        started.pid = -1;
    }
    return started;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string TakeText(const fs::path& file) {
    std::ifstream in(file);
    std::string text(std::istreambuf_iterator<char>(in), {});
    in.close();
    fs::remove(file);
    return text;
}

/// Waits for the game to end; its output (standard output, and error output in `err` when given).
Child Finish(const Started& started, std::string* err = nullptr) {
    Child child;
    if (started.pid < 0) return child;
    int status = 0;
    while (::waitpid(started.pid, &status, 0) < 0 && errno == EINTR) {
    }
    child.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    child.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    child.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    child.out = TakeText(started.outFile);
    const std::string errors = TakeText(started.outFile.string() + ".err");
    if (err) *err = errors;
    return child;
}

/// Runs `rootward sim` on `dir` with `fault` in ROOTWARD_IO_FAULT (none when empty); kills it after
/// `killAfter` when that is positive.
Child RunGame(const fs::path& dir, int runs, const std::string& fault,
              std::chrono::microseconds killAfter = std::chrono::microseconds(0)) {
    const Started started = StartGame(dir, runs, fault);
    if (started.pid > 0 && killAfter.count() > 0) {
        std::this_thread::sleep_for(killAfter);
        ::kill(started.pid, SIGKILL);
    }
    return Finish(started);
}

/// The progress after each completed run, from the table rows the game printed.
std::vector<Progress> ProgressAfterRuns(const std::string& out) {
    std::vector<Progress> after;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream row(line);
        int run = 0, level = 0, stars = 0, earned = 0, bonus = 0;
        std::string done;
        double depth = 0, seconds = 0;
        Progress p;
        if (!(row >> run >> level >> done >> depth >> stars >> earned >> bonus >> p.money)) continue;
        for (int& u : p.upgrades) row >> u;
        if (!(row >> seconds)) continue;
        p.level = level + (done == "yes" ? 1 : 0);
        after.push_back(p);
    }
    return after;
}

/// What the saves in `dir` hold; fails the test when either file is missing or does not decode.
Progress Saved(const fs::path& dir) {
    Progress p;
    engine::DataFolder::SetOverride(dir);
    std::vector<std::uint8_t> bytes[2];
    int i = 0;
    for (const fs::path& file : {SaveSystem::PathOf<PlayerProgress>(), SaveSystem::PathOf<RootProgress>()}) {
        std::ifstream in(file, std::ios::binary);
        bytes[i++].assign(std::istreambuf_iterator<char>(in), {});
    }
    engine::DataFolder::ClearOverride();
    PlayerProgress player;
    RootProgress roots;
    std::string error;
    EXPECT_TRUE(SaveSystem::Decode(bytes[0], player, error)) << "player record: " << error;
    EXPECT_TRUE(SaveSystem::Decode(bytes[1], roots, error)) << "root record: " << error;
    p.money = player.Money;
    p.level = player.Level;
    for (std::size_t u = 0; u < p.upgrades.size(); ++u) p.upgrades[u] = roots.ParameterLevels[u];
    return p;
}

/// Files that no start should leave behind: temporaries, records of unfinished changes, set-aside copies.
std::vector<std::string> Leftovers(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp-") != std::string::npos || name.ends_with(".pending") ||
            name.find(".corrupt-") != std::string::npos)
            found.push_back(name);
    }
    return found;
}

class CrashFixture : public ::testing::Test {
protected:
    app::TemporaryFolder temp{"rw_crash_"};
    fs::path root = temp.Path();
    fs::path start;                   // the data folder each session starts from (empty: a first session)
    std::vector<Progress> reference;  // [0]: at the start, [r]: after run r of an uninterrupted session

    /// Plays an uninterrupted session from `from` (or from nothing) to learn the progress after each run.
    void LearnReference(const fs::path& from) {
        start = from;
        const fs::path dir = Fresh("reference");
        reference = {start.empty() ? Progress{} : Saved(start)};
        const Child child = RunGame(dir, kRuns, "");
        ASSERT_EQ(child.exitCode, 0) << child.out;
        for (const Progress& p : ProgressAfterRuns(child.out)) reference.push_back(p);
        ASSERT_EQ(reference.size(), static_cast<std::size_t>(kRuns + 1)) << child.out;
        ASSERT_NE(reference.front(), reference.back()) << "the session must make progress to lose";
    }

    /// A data folder holding a copy of the session's start.
    fs::path Fresh(const std::string& name) {
        fs::path dir = root / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (!start.empty()) fs::copy(start, dir, fs::copy_options::recursive);
        return dir;
    }

    /// Whether `saved` is the progress after run `r` with some of the upgrades bought before run r + 1
    /// (each purchase is saved as it is made), its money less exactly their prices.
    bool BuyingAfterRun(const Progress& saved, std::size_t r) const {
        if (r + 1 >= reference.size() || saved.level != reference[r].level) return false;
        long long money = reference[r].money;
        for (std::size_t u = 0; u < saved.upgrades.size(); ++u) {
            if (saved.upgrades[u] < reference[r].upgrades[u] || saved.upgrades[u] > reference[r + 1].upgrades[u])
                return false;
            for (int level = reference[r].upgrades[u] + 1; level <= saved.upgrades[u]; ++level)
                money -= UpgradeCost(u, level);
        }
        return money == saved.money;
    }

    /// The price of level `level` of upgrade `u`, from the game's content.
    static int UpgradeCost(std::size_t u, int level) {
        static const std::vector<std::vector<int>> costs = [] {
            const app::TemporaryFolder folder("rw_crash_prices_");
            app::HeadlessGame::Options options;
            options.dataDir = folder.Path();
            app::HeadlessGame game(options);
            game.Frame();
            std::vector<std::vector<int>> table;
            for (const ParameterBlock* block : game.Roots()->Blocks()) {
                std::vector<int>& prices = table.emplace_back(2, 0);
                const int most =
                    block->Config->IsLimited ? std::min(block->Config->MaxLevel, kMostLevels) : kMostLevels;
                for (int l = 2; l <= most; ++l) prices.push_back(block->Config->GetLevel(l).Cost);
            }
            return table;
        }();
        if (u >= costs.size() || level < 2 || static_cast<std::size_t>(level) >= costs[u].size())
            return std::numeric_limits<int>::max() / 4;  // no such level: no saved money matches
        return costs[u][static_cast<std::size_t>(level)];
    }
    static constexpr int kMostLevels = 60;  // far above what two runs buy

    /// After a kill that came after `completed` runs: the next start finds the progress of that run (a row
    /// is printed after the reload that saved its run), or of the next one when its save was done but its
    /// row not yet printed, or one of them with purchases made since; never less, and never money of one
    /// moment with upgrades of another.
    void CheckNextStart(const fs::path& dir, std::size_t completed, const std::string& what) {
        SCOPED_TRACE(what + ", after " + std::to_string(completed) + " completed runs");
        const Child next = RunGame(dir, 0, "");
        ASSERT_EQ(next.exitCode, 0) << "the next start failed";
        EXPECT_EQ(Leftovers(dir), std::vector<std::string>{});
        const Progress saved = Saved(dir);
        const std::size_t lowest = std::min(completed, reference.size() - 1);
        const std::size_t highest = std::min(completed + 1, reference.size() - 1);
        bool allowed = false;
        for (std::size_t r = lowest; r <= highest; ++r)
            allowed = allowed || saved == reference[r] || BuyingAfterRun(saved, r);
        EXPECT_TRUE(allowed) << "saved: " << saved << "; expected the progress after run " << lowest << " ("
                             << reference[lowest] << ") or later";
    }

    /// Kills the game at the 1st, 2nd, ... call of `step` until a session runs through without reaching it.
    void KillAtEveryStep(const std::string& step) {
        int kills = 0;
        for (int nth = 1;; ++nth) {
            const fs::path dir = Fresh("at_" + std::to_string(nth));
            const Child child = RunGame(dir, kRuns, step + ":" + std::to_string(nth) + ":kill");
            if (!child.killed) {
                ASSERT_EQ(child.exitCode, 0);
                break;
            }
            ++kills;
            CheckNextStart(dir, ProgressAfterRuns(child.out).size(), step + " " + std::to_string(nth));
            fs::remove_all(dir);
            if (HasFatalFailure()) return;
        }
        EXPECT_GT(kills, kRuns) << "every save has a " << step;
    }

    /// Kills the game at random moments of a session as long as an uninterrupted one takes.
    void KillAtRandomMoments(int kills) {
        const fs::path timing = Fresh("timing");
        const auto begun = std::chrono::steady_clock::now();
        RunGame(timing, kRuns, "");
        const auto length =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begun);
        std::mt19937 random(20240611);
        std::uniform_int_distribution<long> moment(1, std::max<long>(2, length.count()));
        for (int k = 0; k < kills; ++k) {
            const fs::path dir = Fresh("random_" + std::to_string(k));
            const auto after = std::chrono::microseconds(moment(random));
            const Child child = RunGame(dir, kRuns, "", after);
            CheckNextStart(dir, ProgressAfterRuns(child.out).size(),
                           "killed after " + std::to_string(after.count()) + " us");
            fs::remove_all(dir);
            if (HasFatalFailure()) return;
        }
    }

    /// The data folder after one whole session: a player some runs into the game.
    fs::path LaterSessionStart() {
        fs::path dir = root / "earlier";
        fs::create_directories(dir);
        EXPECT_EQ(RunGame(dir, kRuns, "").exitCode, 0);
        return dir;
    }
};

class Crash : public CrashFixture, public ::testing::WithParamInterface<const char*> {};
class CrashAtRandomMoments : public CrashFixture {};

TEST_P(Crash, AKillAtAnyStepOfAFirstSessionLosesAtMostTheRunInProgress) {
    LearnReference({});
    if (HasFatalFailure()) return;
    KillAtEveryStep(GetParam());
}

TEST_P(Crash, AKillAtAnyStepOfALaterSessionLosesAtMostTheRunInProgress) {
    LearnReference(LaterSessionStart());
    if (HasFatalFailure()) return;
    KillAtEveryStep(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Steps, Crash, ::testing::Values("write", "sync", "rename"));

TEST_F(CrashAtRandomMoments, LoseAtMostTheRunInProgress) {
    LearnReference({});
    if (HasFatalFailure()) return;
    KillAtRandomMoments(12);
    LearnReference(LaterSessionStart());
    if (HasFatalFailure()) return;
    KillAtRandomMoments(12);
}

TEST_F(CrashFixture, AFileSizeLimitFailsWritesWithoutEndingTheGame) {
    // Lower than an analytics line, the first write of a session, and than a save file.
    const fs::path dir = Fresh("limited");
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    limited.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &limited);
    const Started started = StartGame(dir, 1, "");
    setrlimit(RLIMIT_FSIZE, &previous);  // the game has its own copy of the limit
    std::string err;
    const Child child = Finish(started, &err);
    EXPECT_EQ(child.signal, 0) << "ended by signal " << child.signal;
    EXPECT_EQ(child.exitCode, 0);
}

TEST_F(CrashFixture, ASecondGameOnTheSameFolderRefusesAndTheFirstKeepsAllItsProgress) {
    const fs::path dir = Fresh("shared");
    constexpr int kFirstRuns = 4;
    const Started first = StartGame(dir, kFirstRuns, "");
    // The second starts once the first has played a run, so it is well inside its session.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (ProgressAfterRuns(ReadText(first.outFile)).empty() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string refusal;
    const Child second = Finish(StartGame(dir, 1, ""), &refusal);
    const Child whole = Finish(first);

    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(refusal, "rootward sim: another game is using the data folder " + dir.string() + "; close it first\n");
    EXPECT_TRUE(ProgressAfterRuns(second.out).empty()) << second.out;  // not a single run played
    ASSERT_EQ(whole.exitCode, 0) << whole.out;
    const std::vector<Progress> runs = ProgressAfterRuns(whole.out);
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(kFirstRuns)) << whole.out;
    EXPECT_EQ(Saved(dir), runs.back());
    EXPECT_EQ(Leftovers(dir), std::vector<std::string>{});

    // Once the first has ended, the folder is free again.
    EXPECT_EQ(RunGame(dir, 0, "").exitCode, 0);
}

}  // namespace
}  // namespace rw::test
