// The backup file of a player's progress: its format, the checks of a restore, the game's restore and
// the command-line export and import.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "app/Commands.hpp"
#include "app/HeadlessGame.hpp"
#include "app/TemporaryFolder.hpp"
#include "engine/content/Localization.hpp"
#include "engine/core/Time.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/FileExchange.hpp"
#include "engine/storage/Preferences.hpp"
#include "engine/storage/StorageSync.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "game/flow/GameManager.hpp"
#include "game/root/RootManager.hpp"
#include "game/saves/ProgressBackup.hpp"
#include "game/saves/SaveSystem.hpp"
#include "game/screens/NoticeUI.hpp"
#include "game/screens/ProgressBackupUI.hpp"
#include "tests/support/GameBinary.hpp"

namespace rw::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Reading through istreambuf_iterator keeps whitespace and zero bytes, which operator>> would skip
// or treat differently. A file that cannot be opened gives an empty vector rather than an error,
// so a missing file turns up as a failed comparison or a refused backup in the caller.
Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An existing file is replaced, not appended to, and the stream closes on return, so whatever
// opens the path next sees the complete bytes. Tests use this to swap a good backup for a bad one
// under the same name.
void WriteAll(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// The limits of the shipped content, as the game in use reports them.
BackupLimits Limits() {
    BackupLimits limits;
    limits.gameVersion = "1.0.0";
    limits.maxStars = 3;
    // A 0 here sets no upper bound: the sample's fourth upgrade stands at level 7 against a limit
    // of 0 and is accepted. The lower bound still holds for it, as the case with
    // ParameterLevels[3] at 0 shows.
    limits.maxParameterLevels = {21, 15, 15, 0, 0};
    limits.lastTutorialIndex = 3;
    // The accepted values of settings-language. "fr" serves below as the language outside this
    // list, so adding it here would turn that refusal into a success.
    limits.languages = {"zh", "en"};
    return limits;
}

// Values inside each bound of Limits(), so that a backup of them must be accepted. MakeProgress
// plays the same numbers into a real game.
BackupContents Sample() {
    BackupContents c;
    c.gameVersion = "1.0.0";
    c.player = {369, 6};
    // 41.5 has an exact binary form, so the round trip can be compared with plain equality instead
    // of a tolerance.
    c.root = {41.5f, 2, {3, 2, 2, 7, 1}};
    // Three integers and one string, so both kinds of preference value pass through the writer and
    // the reader.
    c.preferences = {{"settings-soundEnabled", 0},
                     {"settings-vibrationEnabled", 1},
                     {"settings-language", std::string("en")},
                     {"last_played_tutorial_index", 3}};
    return c;
}

/// A backup put together here field by field, so that each field can be made wrong on its own; the
/// checksum is computed over whatever the fields hold unless told otherwise.
struct RawBackup {
    // The defaults form a backup that Read accepts, which the round-trip test checks. A refusal in
    // the table of bad files therefore comes from the one thing its case changes.
    std::string magic = "RWBACKUP";
    std::uint16_t format = 1;
    std::string gameVersion = "1.0.0";
    Bytes player = SaveSystem::Encode(PlayerProgress{369, 6});
    Bytes root = SaveSystem::Encode(RootProgress{41.5f, 2, {3, 2, 2, 7, 1}});
    // A count of 1, then the key's length 17 and the key "settings-language", then 3 as the mark
    // of a string value, its length 2 and "en". That makes 23 bytes, with the language's two
    // letters last, where a case below overwrites them.
    Bytes preferences{1,   17,  's', 'e', 't', 't', 'i', 'n', 'g', 's', '-', 'l',
                      'a', 'n', 'g', 'u', 'a', 'g', 'e', 3,   2,   'e', 'n'};

    // Joins the fields in file order: magic word, format, version behind a one-byte length, the
    // two records behind two-byte lengths, preferences, checksum. Lengths are taken from the
    // fields as they stand, so a shortened record gets a matching shorter count and the fault is
    // left for the record's own decoding to find.
    Bytes Bytes_() const {
        Bytes out(magic.begin(), magic.end());
        // Numbers of more than one byte go low byte first: format 1 becomes 1, 0. The shifts fix
        // that order whatever the machine's own byte order is.
        out.push_back(static_cast<std::uint8_t>(format & 0xFF));
        out.push_back(static_cast<std::uint8_t>(format >> 8));
        out.push_back(static_cast<std::uint8_t>(gameVersion.size()));
        out.insert(out.end(), gameVersion.begin(), gameVersion.end());
        // The player record must come before the root record, as the file does not name them; the
        // case with the two swapped is refused while decoding PlayerProgress.
        for (const Bytes* block : {&player, &root}) {
            out.push_back(static_cast<std::uint8_t>(block->size() & 0xFF));
            out.push_back(static_cast<std::uint8_t>(block->size() >> 8));
            out.insert(out.end(), block->begin(), block->end());
        }
        out.insert(out.end(), preferences.begin(), preferences.end());
        // Taken after everything else has been appended, so it covers the whole file before it,
        // the magic word included. Bytes added later would fall outside it.
        const std::uint32_t crc = ProgressBackup::Checksum(out);
        // Four bytes, lowest first: a checksum of 0xCBF43926 would be stored as 26 39 F4 CB.
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(crc >> shift));
        return out;
    }
};

// A whole preferences block with a single integer entry: count 1, key length, key, 1 as the mark
// of an integer, then four value bytes, lowest first. For the value 4 these are 4, 0, 0, 0. The
// key's length has one byte, so a key may have at most 255 characters.
Bytes IntPreference(std::string_view key, std::int32_t value) {
    Bytes out{1, static_cast<std::uint8_t>(key.size())};
    out.insert(out.end(), key.begin(), key.end());
    out.push_back(1);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
    return out;
}

TEST(ProgressBackupFormat, ChecksumIsTheCommonCrc32) {
    const std::string text = "123456789";
    // 0xCBF43926 is the well-known check value of CRC-32 for these nine digits. Another
    // polynomial, start value or bit order would give a different number, and backups written
    // earlier would then be refused as damaged.
    EXPECT_EQ(ProgressBackup::Checksum(Bytes(text.begin(), text.end())), 0xCBF43926u);
}

TEST(ProgressBackupFormat, RoundTripKeepsTheRecordsByteForByte) {
    const BackupContents sample = Sample();
    const Bytes file = ProgressBackup::Write(sample);
    EXPECT_LT(file.size(), ProgressBackup::MaxFileBytes);
    // Sixteen bytes: eight of the magic word, format 1 as 1, 0, the version's length 5, and
    // "1.0.0".
    const Bytes header{'R', 'W', 'B', 'A', 'C', 'K', 'U', 'P', 1, 0, 5, '1', '.', '0', '.', '0'};
    // Must stop the test on failure, since the next line forms an iterator this far into the file.
    ASSERT_GT(file.size(), header.size());
    EXPECT_EQ(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(header.size())), header);

    // The records inside are the save files' bytes, each behind its byte count.
    const Bytes player = SaveSystem::Encode(sample.player);
    const Bytes root = SaveSystem::Encode(sample.root);
    // The expected bytes are built from SaveSystem::Encode, not copied from the file, so a backup
    // format that drifts away from the save files is caught here.
    Bytes records{static_cast<std::uint8_t>(player.size()), static_cast<std::uint8_t>(player.size() >> 8)};
    records.insert(records.end(), player.begin(), player.end());
    records.push_back(static_cast<std::uint8_t>(root.size()));
    records.push_back(static_cast<std::uint8_t>(root.size() >> 8));
    records.insert(records.end(), root.begin(), root.end());
    EXPECT_TRUE(std::equal(records.begin(), records.end(), file.begin() + static_cast<std::ptrdiff_t>(header.size())));

    const BackupReadResult read = ProgressBackup::Read(file, Limits());
    ASSERT_TRUE(read.Ok()) << read.detail;
    EXPECT_EQ(read.contents.gameVersion, "1.0.0");
    EXPECT_EQ(read.contents.player.Money, 369);
    EXPECT_EQ(read.contents.player.Level, 6);
    EXPECT_EQ(read.contents.root.BestDepth, 41.5f);
    EXPECT_EQ(read.contents.root.Stars, 2);
    EXPECT_EQ(read.contents.root.ParameterLevels, (std::array<int, 5>{3, 2, 2, 7, 1}));
    // The loop below indexes four entries on both sides, so a wrong count has to end the test
    // first. The comparison by index also requires the order of the preferences to be kept.
    ASSERT_EQ(read.contents.preferences.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(read.contents.preferences[i].key, sample.preferences[i].key);
        EXPECT_EQ(read.contents.preferences[i].value, sample.preferences[i].value);
    }
    // Writing what was read must give the same file, which shows that nothing was dropped,
    // reordered or rounded on the way, including fields the checks above might not name.
    EXPECT_EQ(ProgressBackup::Write(read.contents), file);
    // This one carries a single preference where the sample has four, so a backup need not contain
    // each preference to be accepted.
    EXPECT_TRUE(ProgressBackup::Read(RawBackup{}.Bytes_(), Limits()).Ok()) << "the layout written by hand";
}

TEST(ProgressBackupFormat, EveryBadFileIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        Bytes file;
        BackupRefusal refusal;
        // A part of the expected message, not the whole of it, so the wording around it may change
        // freely. It also separates cases that share a refusal, such as a bad checksum and a short
        // record.
        const char* detail;
    };
    // Each case starts from a fresh good backup, and the checksum is computed after the change.
    // Without that order the checksum would fail first and hide the check the case is meant for.
    const auto with = [](auto change) {
        RawBackup raw;
        change(raw);
        return raw.Bytes_();
    };
    // Changes one bit of the finished file and leaves the stored checksum alone, the opposite of
    // the helper above. The distance counts from 1 for the last byte; the last four bytes are the
    // checksum itself.
    const auto flipped = [](std::size_t fromEnd) {
        Bytes file = RawBackup{}.Bytes_();
        file[file.size() - fromEnd] ^= 0x01;
        return file;
    };
    // Its first eight bytes alone form the last case. With the magic word intact the file is
    // recognised as a backup, so the refusal is Damaged, where an empty file gives NotABackup.
    const Bytes good = RawBackup{}.Bytes_();
    // Valid JSON that even has a "format" entry: what counts is the magic word at the start.
    const std::string json = R"({"format": 1, "entries": {}})";
    const Case cases[] = {
        // the header, one field at a time
        {"another magic word", with([](RawBackup& r) { r.magic = "RWBACKUQ"; }), BackupRefusal::NotABackup, "RWBACKUP"},
        {"a newer format", with([](RawBackup& r) { r.format = 2; }), BackupRefusal::Newer, "format version 2"},
        {"format 0", with([](RawBackup& r) { r.format = 0; }), BackupRefusal::Damaged, "format version 0"},
        {"another game version", with([](RawBackup& r) { r.gameVersion = "0.9.0"; }), BackupRefusal::OtherVersion,
         "\"0.9.0\""},
        // the checksum, off by one bit in the body and in itself
        {"a changed byte in the money", flipped(30), BackupRefusal::Damaged, "checksum"},
        {"a changed checksum", flipped(1), BackupRefusal::Damaged, "checksum"},
        // each record cut short (its byte count says so, the checksum fits)
        {"the player record truncated", with([](RawBackup& r) { r.player.pop_back(); }), BackupRefusal::Damaged,
         "PlayerProgress"},
        {"the root record truncated", with([](RawBackup& r) { r.root.resize(r.root.size() - 5); }),
         BackupRefusal::Damaged, "RootProgress"},
        {"the records swapped", with([](RawBackup& r) { std::swap(r.player, r.root); }), BackupRefusal::Damaged,
         "PlayerProgress"},
        {"no preferences count", with([](RawBackup& r) { r.preferences.clear(); }), BackupRefusal::Damaged,
         "preference count"},
        {"bytes after the preferences", with([](RawBackup& r) { r.preferences.push_back(0); }), BackupRefusal::Damaged,
         "after the preferences"},
        // values the game never writes
        {"money below 0", with([](RawBackup& r) {
             r.player = SaveSystem::Encode(PlayerProgress{-1, 6});
         }),
         BackupRefusal::OutOfRange, "Money -1"},
        {"level 0", with([](RawBackup& r) {
             r.player = SaveSystem::Encode(PlayerProgress{5, 0});
         }),
         BackupRefusal::OutOfRange, "Level 0"},
        {"a negative best depth", with([](RawBackup& r) {
             r.root = SaveSystem::Encode(RootProgress{-1.0f, 2, {1, 1, 1, 1, 1}});
         }),
         BackupRefusal::OutOfRange, "BestDepth"},
        {"a best depth not a number", with([](RawBackup& r) {
             // Comparisons with NaN are false, so a check written as "less than 0" alone would let
             // this through. The case keeps the reader testing for it.
             r.root = SaveSystem::Encode(RootProgress{std::nanf(""), 2, {1, 1, 1, 1, 1}});
         }),
         BackupRefusal::OutOfRange, "BestDepth"},
        {"more stars than a level gives", with([](RawBackup& r) {
             // One above maxStars, which is 3, with the other values in range.
             r.root = SaveSystem::Encode(RootProgress{1, 4, {1, 1, 1, 1, 1}});
         }),
         BackupRefusal::OutOfRange, "Stars 4"},
        {"an upgrade at level 0", with([](RawBackup& r) {
             // The limit for this index is 0, meaning no upper bound, yet level 0 is still
             // refused: an upgrade starts at 1.
             r.root = SaveSystem::Encode(RootProgress{1, 1, {1, 1, 1, 0, 1}});
         }),
         BackupRefusal::OutOfRange, "ParameterLevels[3] 0"},
        {"an upgrade above its highest level", with([](RawBackup& r) {
             // One past the first limit of 21, and the message has to name the index, the value
             // and the permitted range.
             r.root = SaveSystem::Encode(RootProgress{1, 1, {22, 1, 1, 1, 1}});
         }),
         BackupRefusal::OutOfRange, "ParameterLevels[0] 22 is outside 1..21"},
        {"sound switch 2", with([](RawBackup& r) { r.preferences = IntPreference("settings-soundEnabled", 2); }),
         BackupRefusal::OutOfRange, "settings-soundEnabled"},
        {"a tutorial past the last",
         with([](RawBackup& r) { r.preferences = IntPreference("last_played_tutorial_index", 4); }),
         BackupRefusal::OutOfRange, "last_played_tutorial_index"},
        {"a language the game lacks", with([](RawBackup& r) {
             // Turns the closing "en" into "fr". The length byte 2 stays right, so the block still
             // parses and the value itself is what gets refused.
             r.preferences[r.preferences.size() - 1] = 'r';
             r.preferences[r.preferences.size() - 2] = 'f';
         }),
         BackupRefusal::OutOfRange, "\"fr\""},
        {"a preference a backup never carries",
         with([](RawBackup& r) { r.preferences = IntPreference("game_version", 1); }), BackupRefusal::OutOfRange,
         "game_version"},
        // other files
        {"an empty file", Bytes{}, BackupRefusal::NotABackup, "RWBACKUP"},
        {"a preferences file", Bytes(json.begin(), json.end()), BackupRefusal::NotABackup, "RWBACKUP"},
        {"a save file", SaveSystem::Encode(PlayerProgress{}), BackupRefusal::NotABackup, "RWBACKUP"},
        {"a big file", Bytes(4096, 'R'), BackupRefusal::NotABackup, "4096 bytes"},
        {"only the magic word", Bytes(good.begin(), good.begin() + 8), BackupRefusal::Damaged, "header"},
    };
    // The checks in the loop are EXPECTs, so one failing case does not hide those after it, and
    // the trace names the case that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BackupReadResult read = ProgressBackup::Read(c.file, Limits());
        EXPECT_EQ(read.refusal, c.refusal);
        EXPECT_THAT(read.detail, HasSubstr(c.detail));
    }
}

TEST(ProgressBackupFormat, TheFuzzersSeedIsAFreshPlayersBackup) {
    const BackupReadResult read =
        ProgressBackup::Read(ReadAll(fs::path(ROOTWARD_TEST_DATA_DIR) / "backups" / "fresh.rwbackup"), Limits());
    // Limits() expects game version "1.0.0", and a backup of another version is refused. Raising
    // the version there means the stored seed has to be made anew.
    ASSERT_TRUE(read.Ok()) << read.detail;
    EXPECT_EQ(read.contents.player.Level, 1);
}

TEST(ProgressBackupFormat, NoTruncationOfAGoodFileIsTaken) {
    const Bytes file = ProgressBackup::Write(Sample());
    // Tries each prefix from 0 bytes up to one byte short of the whole. The kind of refusal is
    // left open, since it depends on whether the magic word is still complete, but there must be a
    // reason given.
    for (std::size_t size = 0; size < file.size(); ++size) {
        const BackupReadResult read = ProgressBackup::Read(std::span(file).first(size), Limits());
        EXPECT_FALSE(read.Ok()) << size << " bytes";
        EXPECT_FALSE(read.detail.empty()) << size << " bytes";
    }
}

// ---- the game's backup and restore, and the save tool's export and import

class BackupRestore : public ::testing::Test {
protected:
    // Declared before dir, which is built from its path; members are initialised in this order.
    // The data folder is a subfolder because backups are written beside it, and so they land
    // inside the temporary folder, where the tests can list them and nothing is left behind.
    app::TemporaryFolder temp{"rw_backup_"};
    fs::path dir = temp.Path() / "data";

    // SaveSystem is reset on both sides of a test because its state belongs to the process, and
    // one test's progress must not be seen by the next.
    void SetUp() override {
        fs::create_directories(dir);
        SaveSystem::ResetForTests();
    }
    void TearDown() override { SaveSystem::ResetForTests(); }

    // The games of this fixture are started through here, so two of them differ in nothing but
    // their data folder, which stands in for the device.
    app::HeadlessGame::Options Options(const fs::path& data) const {
        app::HeadlessGame::Options o;
        o.dataDir = data;
        o.debugPanel = false;
        return o;
    }
    /// The player's progress: 369 coins at level 6, upgrades bought, tutorials done, English chosen.
    void MakeProgress(const fs::path& data) {
        // The game is destroyed on return, which leaves the progress on disk for the next game or
        // the tool to load. The numbers are those of Sample().
        app::HeadlessGame game(Options(data));
        game.Frame();
        game.Game()->SetMoney(369);
        game.Game()->SetLevel(6);
        game.Roots()->RestoreProgress(RootProgress{41.5f, 2, {3, 2, 2, 7, 1}});
        engine::Preferences::SetInt("last_played_tutorial_index", 3);
        engine::Preferences::SetString("settings-language", "en");
        engine::Preferences::SetInt("settings-soundEnabled", 0);
    }
    // A directory iterator gives no fixed order, so the names are sorted to make two listings
    // comparable with ==. It looks at one level and at names alone; changed contents need a
    // ReadAll of their own.
    static std::vector<std::string> NamesIn(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Runs the command line inside the test process and hands back its exit status. out and err are
// overwritten on each call, so they describe the latest run. The arguments come by value because
// argv needs writable characters.
int RunTool(std::vector<std::string> args, std::string& out, std::string& err) {
    // The program name goes in before the pointers are taken. Inserting afterwards would move the
    // strings and leave argv pointing at their old places.
    args.insert(args.begin(), "rootward");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = app::RunCommandLine(static_cast<int>(argv.size()), argv.data());
    out = ::testing::internal::GetCapturedStdout();
    err = ::testing::internal::GetCapturedStderr();
    return status;
}

TEST_F(BackupRestore, ARestoreBringsBackEverythingAndKeepsTheReplacedProgress) {
    MakeProgress(dir);
    Bytes backup;
    {
        app::HeadlessGame game(Options(dir));
        game.Frame();
        // The backup is held in memory, and the block ends this game before its files are read and
        // another game starts.
        backup = game.Game()->BackUpProgress();
    }
    const Bytes player = ReadAll(dir / "player_playerprogress.data");
    const Bytes root = ReadAll(dir / "player_rootprogress.data");

    // Another device: a fresh start, a little progress of its own.
    const fs::path other = temp.Path() / "other";
    fs::create_directories(other);
    {
        app::HeadlessGame game(Options(other));
        game.Frame();
        game.Frame();
        game.Game()->SetMoney(5);
        const GameManager::RestoreResult restored = game.Game()->RestoreProgress(backup);
        ASSERT_TRUE(restored.Ok()) << restored.detail;
        // Checked before the next frame on purpose: the files must already hold the restored
        // progress when the call returns, so a game that ends before its reload loses nothing.
        EXPECT_EQ(ReadAll(other / "player_playerprogress.data"), player) << "written at once, byte for byte";
        EXPECT_EQ(ReadAll(other / "player_rootprogress.data"), root);
        EXPECT_THAT(restored.asidePath.filename().string(), StartsWith("replaced-rootward-backup-"));
        const BackupReadResult aside = ProgressBackup::Read(ReadAll(restored.asidePath), game.Game()->RestoreLimits());
        ASSERT_TRUE(aside.Ok()) << aside.detail;
        // 5 is the amount set a moment ago in this session, so the copy kept aside holds the
        // progress as it stood at the restore.
        EXPECT_EQ(aside.contents.player.Money, 5) << "the replaced progress is a backup of its own";
        game.Frame();  // the reload
        EXPECT_EQ(game.Game()->GetWallet().Balance(), 369);
        EXPECT_EQ(game.Game()->DifficultyLevel(), 6);
        EXPECT_EQ(game.Roots()->Stars(), 2);
        // Block 3 belongs to ParameterLevels[3], which was 7 in the backup.
        EXPECT_EQ(game.Roots()->Blocks()[3]->CurrentLevel(), 7);
        EXPECT_EQ(engine::Preferences::GetInt("last_played_tutorial_index"), 3);
        EXPECT_EQ(engine::Preferences::GetString("settings-language"), "en");
        EXPECT_EQ(engine::Preferences::GetInt("settings-soundEnabled"), 0);
    }
    // Read once more after the game is gone, since a save at shutdown from stale values would undo
    // the restore.
    EXPECT_EQ(ReadAll(other / "player_playerprogress.data"), player) << "and kept when the game ends";
    EXPECT_EQ(ReadAll(other / "player_rootprogress.data"), root);
}

TEST_F(BackupRestore, ARestoreCutShortIsFinishedWholeAtTheNextStart) {
    if (!fs::exists(GameExecutable())) GTEST_SKIP() << "no rootward binary next to the tests";
    MakeProgress(dir);
    const fs::path file = temp.Path() / "progress.rwbackup";
    {
        app::HeadlessGame game(Options(dir));
        game.Frame();
        const Bytes backup = game.Game()->BackUpProgress();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // another process opens it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(backup.data()), static_cast<std::streamsize>(backup.size()));
    }
    const fs::path other = temp.Path() / "other";
    fs::create_directories(other);
    {
        app::HeadlessGame game(Options(other));  // a device that has played: its preferences are on disk
        game.Frame();
        game.Frame();
    }
    // The import dies as the restored preferences are put in place, after the records.
    const std::string command = "ROOTWARD_IO_FAULT='rename:1:kill@preferences.json' '" + GameExecutable().string() +
                                "' save import '" + file.string() + "' --data-dir '" + other.string() +
                                "' > /dev/null 2>&1";
    // The binary runs as a process of its own, so the kill does not take the test down with it.
    // Status 0 would mean the import ran to its end, and the checks below would then say nothing
    // about an interrupted one.
    ASSERT_NE(std::system(command.c_str()), 0) << "the import was to be killed";
    SaveSystem::ResetForTests();  // the next start is a process of its own
    app::HeadlessGame game(Options(other));
    game.Frame();
    EXPECT_EQ(game.Game()->GetWallet().Balance(), 369);
    EXPECT_EQ(game.Roots()->Blocks()[3]->CurrentLevel(), 7);
    // Money and upgrades come from the records, language and tutorial from the preferences.
    // Finding both restored rules out a mix of new records with the device's old preferences.
    EXPECT_EQ(engine::Preferences::GetString("settings-language"), "en") << "the preferences came with the records";
    EXPECT_EQ(engine::Preferences::GetInt("last_played_tutorial_index"), 3);
}

TEST_F(BackupRestore, ARefusedFileChangesNothing) {
    MakeProgress(dir);
    Bytes damaged;
    {
        app::HeadlessGame game(Options(dir));
        game.Frame();
        damaged = game.Game()->BackUpProgress();
    }
    // The header takes 16 bytes and the player record's length two more, so byte 20 lies within
    // the player record. The checksum no longer fits, and the refusal comes before any value is
    // used.
    damaged[20] ^= 0x40;
    const std::vector<std::string> before = NamesIn(dir);
    const Bytes player = ReadAll(dir / "player_playerprogress.data");
    const Bytes preferences = ReadAll(dir / "preferences.json");
    // Begins after the progress was made, so the count at the end covers just the session with the
    // refused file, its shutdown included.
    engine::LogCapture log;
    {
        app::HeadlessGame game(Options(dir));
        game.Frame();
        const GameManager::RestoreResult restored = game.Game()->RestoreProgress(damaged);
        EXPECT_EQ(restored.refusal, BackupRefusal::Damaged);
        EXPECT_FALSE(restored.keptAside);
        // A reload that had been requested in spite of the refusal would take place in this frame.
        game.Frame();
        EXPECT_EQ(game.Game()->GetWallet().Balance(), 369);
    }
    EXPECT_EQ(NamesIn(dir), before) << "nothing kept aside, nothing new";
    EXPECT_EQ(ReadAll(dir / "player_playerprogress.data"), player);
    EXPECT_EQ(ReadAll(dir / "preferences.json"), preferences);
    // Exactly one: the refusal has to be logged, and neither it nor the shutdown may add further
    // errors.
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(BackupRestore, ARestoreDuringAPausedRunEndsItWithTheTimeRunning) {
    MakeProgress(dir);
    Bytes backup;
    {
        app::HeadlessGame game(Options(dir));
        game.Frame();
        backup = game.Game()->BackUpProgress();
    }
    app::HeadlessGame game(Options(dir));
    game.Frame();
    engine::Preferences::SetInt("last_played_tutorial_index", 3);  // no steering tutorial: the run starts at once
    game.Game()->StartGame();
    game.RunFor(1.0f);
    ASSERT_TRUE(game.Roots()->IsGrowing());
    game.Game()->OnBackPressed();  // paused behind the settings menu
    // The time scale is not part of a scene and would outlast a reload. If the restore left it at
    // 0, the start screen would come up with time standing still.
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
    ASSERT_TRUE(game.Game()->RestoreProgress(backup).Ok());
    // The restore itself returns at once; the scene is replaced in this frame, so the state of the
    // run is checked after it.
    game.Frame();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(game.Roots()->IsGrowing()) << "the start screen of the restored progress";
    EXPECT_EQ(game.Game()->GetWallet().Balance(), 369);
}

TEST_F(BackupRestore, SaveToolExportsAndImportsBetweenDataFolders) {
    MakeProgress(dir);
    const fs::path file = temp.Path() / "progress.rwbackup";
    std::string out, err;
    ASSERT_EQ(RunTool({"save", "export", file.string(), "--data-dir", dir.string()}, out, err), 0) << err;
    EXPECT_THAT(out, HasSubstr(file.string()));
    EXPECT_LT(fs::file_size(file), ProgressBackup::MaxFileBytes);

    // Not created here, unlike in the tests that start a game on it: the import has to make the
    // folder itself.
    const fs::path other = temp.Path() / "other";
    ASSERT_EQ(RunTool({"save", "import", file.string(), "--data-dir", other.string()}, out, err), 0) << err;
    EXPECT_THAT(out, HasSubstr("into " + other.string() + ";"));
    EXPECT_THAT(out, HasSubstr("replaced-rootward-backup-"));
    EXPECT_EQ(ReadAll(other / "player_playerprogress.data"), ReadAll(dir / "player_playerprogress.data"));
    EXPECT_EQ(ReadAll(other / "player_rootprogress.data"), ReadAll(dir / "player_rootprogress.data"));

    // A foreign, a damaged and a truncated file: one line each, and the folder as it was.
    const std::vector<std::string> names = NamesIn(other);
    const Bytes saved = ReadAll(other / "player_rootprogress.data");
    // Must be read before the loop, which overwrites this very file with the bad versions.
    const Bytes good = ReadAll(file);
    const struct {
        const char* what;
        Bytes bytes;
        const char* says;
    } bad[] = {
        {"foreign", Bytes{'{', '}', '\n'}, "not a Rootward backup"},
        {"damaged",
         [&] {
             Bytes b = good;
             // The last four bytes are the checksum, so the sixth from the end is in the
             // preferences. Changing one bit there leaves the length and the magic word as they
             // were.
             b[b.size() - 6] ^= 1;
             return b;
         }(),
         "a damaged backup"},
        {"truncated", Bytes(good.begin(), good.end() - 10), "a damaged backup"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        WriteAll(file, c.bytes);
        EXPECT_EQ(RunTool({"save", "import", file.string(), "--data-dir", other.string()}, out, err), 1);
        EXPECT_THAT(err, StartsWith("rootward save: " + file.string() + ": " + c.says));
        EXPECT_THAT(err, HasSubstr("nothing changed"));
        // One newline means one line of output, so a script or player sees a single reason and no
        // trail of follow-up errors.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(NamesIn(other), names);
        EXPECT_EQ(ReadAll(other / "player_rootprogress.data"), saved);
    }
}

TEST_F(BackupRestore, SaveToolLeavesAFolderAnotherGamePlaysInAlone) {
    MakeProgress(dir);
    const fs::path file = temp.Path() / "progress.rwbackup";
    std::string out, err;
    ASSERT_EQ(RunTool({"save", "export", file.string(), "--data-dir", dir.string()}, out, err), 0) << err;
    // Stays alive to the end of the test, so the folder is in use during the import. The export
    // above comes first, while the folder is still free.
    app::HeadlessGame playing(Options(dir));
    // Listed after the game has started, so that files it creates on starting do not count as
    // changes made by the tool.
    const std::vector<std::string> names = NamesIn(dir);
    EXPECT_EQ(RunTool({"save", "import", file.string(), "--data-dir", dir.string()}, out, err), 1);
    EXPECT_THAT(err, StartsWith("rootward save: "));
    EXPECT_THAT(err, HasSubstr("nothing changed"));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(NamesIn(dir), names);
}

TEST_F(BackupRestore, SaveToolUsesTheGamesOwnFolderByDefault) {
    MakeProgress(dir);
    setenv("ROOTWARD_DATA_DIR", dir.c_str(), 1);
    const fs::path file = temp.Path() / "progress.rwbackup";
    std::string out, err;
    const int status = RunTool({"save", "export", file.string()}, out, err);
    // Unset before the status is asserted, because a failing ASSERT returns at once and would
    // leave the variable set for later tests in this process.
    unsetenv("ROOTWARD_DATA_DIR");
    ASSERT_EQ(status, 0) << err;
    EXPECT_THAT(out, HasSubstr(dir.string()));
    EXPECT_TRUE(ProgressBackup::Read(ReadAll(file), Limits()).Ok());
}

TEST_F(BackupRestore, TheSettingsButtonsBackUpBesideTheDataFolderAndRestoreTheNewest) {
    MakeProgress(dir);
    app::HeadlessGame game(Options(dir));
    game.Frame();
    auto* ui = game.Scene().FindObjectOfType<ProgressBackupUI>(true);
    ASSERT_NE(ui, nullptr);
    // The menu is looked up on each press. A restore reloads the scene, and a pointer taken before
    // that would refer to an object of the old one.
    const auto press = [&](const char* button) {
        auto* menu = game.Scene().FindObjectOfType<ProgressBackupUI>(true);
        engine::Transform* found = menu->object().transform().Find(std::string("Menu/Backup/") + button);
        found->object().GetComponent<engine::ui::Button>()->OnClick.Invoke();
    };
    const auto line = [&] {
        auto* menu = game.Scene().FindObjectOfType<ProgressBackupUI>(true);
        return menu->object().transform().Find("Menu/BackupLine")->object().GetComponent<engine::ui::Label>()->Text();
    };

    press("BackupButton");
    std::vector<std::string> backups;
    // The temporary folder also contains the data folder, so the listing is filtered by prefix.
    // Copies kept aside start with "replaced-" and do not match.
    for (const std::string& name : NamesIn(temp.Path()))
        if (name.starts_with("rootward-backup-")) backups.push_back(name);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(line(), "Progress backed up: " + (temp.Path() / backups[0]).string())
        << "in the player's language, English";
    engine::Localization::SetLanguage("zh");
    EXPECT_EQ(line(), "进度已备份：" + (temp.Path() / backups[0]).string()) << "and it follows a switch of language";
    // Set back because the messages compared below are the English ones.
    engine::Localization::SetLanguage("en");

    // Makes the money differ from the backup, so the 369 found after the reload can have come from
    // nowhere but the restore.
    game.Game()->SetMoney(1);
    press("RestoreButton");
    EXPECT_EQ(line(), "Progress restored");
    game.Frame();  // the reload
    EXPECT_EQ(game.Game()->GetWallet().Balance(), 369);
    EXPECT_EQ(line(), "Progress restored") << "said again by the menu of the new scene";

    // A newer file that is not sound: refused with its line, the progress as it was.
    Bytes damaged = ReadAll(temp.Path() / backups[0]);
    // Inverts the last byte, the top one of the stored checksum. The contents are whole, and the
    // file must be refused all the same.
    damaged[damaged.size() - 1] ^= 0xFF;
    // A date far ahead makes this the newest by name, so the button picks it instead of the good
    // backup from before. The next file is one second later still and takes over in turn.
    WriteAll(temp.Path() / "rootward-backup-29991231-000000.rwbackup", damaged);
    const std::vector<std::string> before = NamesIn(dir);
    press("RestoreButton");
    EXPECT_EQ(line(), "This backup is damaged; nothing changed");
    game.Frame();
    EXPECT_EQ(game.Game()->GetWallet().Balance(), 369);
    EXPECT_EQ(NamesIn(dir), before);

    // A big file of another program is not read, and said to be no backup.
    WriteAll(temp.Path() / "rootward-backup-29991231-000001.rwbackup", Bytes(100'000, 0xFF));
    press("RestoreButton");
    EXPECT_EQ(line(), "This file is not a Rootward backup; nothing changed");
    EXPECT_EQ(NamesIn(dir), before);
}

TEST_F(BackupRestore, TheStorageNoticeOffersABackup) {
    MakeProgress(dir);
    // The failure count and the notices are shared by the process. They are cleared here so that
    // an earlier test cannot raise the notice, and again at the end for the tests that follow.
    engine::StorageSync::ResetFailuresForTests();
    NoticeUI::ResetForTests();
    app::HeadlessGame game(Options(dir));
    game.Frame();
    auto* notice = game.Scene().FindObjectOfType<NoticeUI>(true);
    engine::Transform* offer = notice->object().transform().Find("Panel/BackupButton");
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(notice->IsShown());
    engine::StorageSync::ReportFailure();
    // The report alone shows nothing yet; the notice comes up while this frame runs.
    game.Frame();
    ASSERT_EQ(notice->ShownKey(), "notice.storageLost");
    EXPECT_TRUE(offer->object().ActiveInHierarchy()) << "offered with the storage notice";
    offer->object().GetComponent<engine::ui::Button>()->OnClick.Invoke();
    std::vector<std::string> backups;
    for (const std::string& name : NamesIn(temp.Path()))
        if (name.starts_with("rootward-backup-")) backups.push_back(name);
    ASSERT_EQ(backups.size(), 1u);
    const auto* text = notice->object().transform().Find("Panel/Text")->object().GetComponent<engine::ui::Label>();
    // The result replaces the notice's own text, so the player reads the file's place in the panel
    // that is already open.
    EXPECT_EQ(text->Text(), "Progress backed up: " + (temp.Path() / backups[0]).string());
    // Asks for the button's own flag, not its place in the hierarchy: the button itself must be
    // switched off while the notice goes on showing the result.
    EXPECT_FALSE(offer->object().ActiveSelf()) << "offered once";
    EXPECT_TRUE(ProgressBackup::Read(ReadAll(temp.Path() / backups[0]), game.Game()->RestoreLimits()).Ok());
    notice->Hide();
    engine::StorageSync::ResetFailuresForTests();
    NoticeUI::ResetForTests();
}

TEST_F(BackupRestore, OtherNoticesOfferNoBackup) {
    app::HeadlessGame game(Options(dir));
    game.Frame();
    auto* notice = game.Scene().FindObjectOfType<NoticeUI>(true);
    notice->Show("backup.damaged");
    EXPECT_TRUE(notice->IsShown());
    // The notice is visible here, so the button's own flag has to be off; a hidden panel could not
    // account for it.
    EXPECT_FALSE(notice->object().transform().Find("Panel/BackupButton")->object().ActiveSelf());
    notice->Hide();
}

TEST_F(BackupRestore, WithoutAPickerTheNewestBackupBesideTheDataFolderIsTaken) {
    // Puts the exchange on the fixture's folder without starting a game.
    engine::DataFolder::SetOverride(dir);
    // One distinct byte each, enough to tell from the picked contents which file was taken.
    const Bytes older{'o'}, newer{'n'};
    ASSERT_TRUE(engine::FileExchange::Offer("rootward-backup-20260101-000000.rwbackup", older).ok);
    const engine::FileExchange::Offered offered =
        engine::FileExchange::Offer("rootward-backup-20261231-235959.rwbackup", newer);
    ASSERT_TRUE(offered.ok) << offered.error;
    EXPECT_EQ(fs::path(offered.where), temp.Path() / "rootward-backup-20261231-235959.rwbackup");
    // Its date is later than both backups, so it would win if the ending were not compared along
    // with the prefix.
    WriteAll(temp.Path() / "rootward-backup-20270101-000000.txt", Bytes{'x'});
    engine::FileExchange::Picked picked;
    // The callback has to run before Pick returns, as the checks below read its result straight
    // away.
    engine::FileExchange::Pick("rootward-backup-", ".rwbackup", 100,
                               [&](engine::FileExchange::Picked p) { picked = std::move(p); });
    engine::DataFolder::ClearOverride();
    ASSERT_TRUE(picked.ok) << picked.error;
    EXPECT_EQ(picked.bytes, newer);
    // 1798761599 is 23:59:59 UTC on 31 December 2026, one second before the new year. The name
    // gives year, month and day first, with fixed widths, so sorting by name is sorting by time.
    EXPECT_EQ(ProgressBackup::FileName(1798761599), "rootward-backup-20261231-235959.rwbackup");
}

}  // namespace
}  // namespace rw::test
