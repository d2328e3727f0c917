// rootward save dump FILE
// rootward save write playerprogress FILE [--money N] [--level N]
// rootward save write rootprogress FILE [--best-depth F] [--stars N] [--levels A,B,C,D,E]
// rootward save export FILE [--data-dir DIR]
// rootward save import FILE [--data-dir DIR]
// Numbers are taken as text and checked here, so every mistake ends as one line and exit status 1.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Commands.hpp"
#include "app/HeadlessGame.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/DataFolderLock.hpp"
#include "engine/storage/Nrbf.hpp"
#include "game/flow/GameManager.hpp"
#include "game/saves/ProgressBackup.hpp"
#include "game/saves/SaveSystem.hpp"

namespace rw::app {
namespace {

using Json = nlohmann::ordered_json;

/// A failed step: its one-line message.
struct Failure {
    std::string message;
};

// Returns the exit status as well, so a caller can print and leave with one `return Fail(...)`.
int Fail(const std::string& message) {
    std::fprintf(stderr, "rootward save: %s\n", message.c_str());
    return 1;
}

// Accepts the text only when all of it is one number that fits the type. std::from_chars takes no
// leading space or plus sign and reports overflow, so " 5", "+5", "5x" and, for an int,
// 99999999999 are all refused. `option` is used only in the message.
template <class Number>
Number ParseNumber(const std::string& text, const char* option) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || text.empty())
        throw Failure{std::string(option) + ": \"" + text + "\" is not a valid number"};
    return value;
}

/// The float as the shortest decimal that reads back to it, so 0.1f prints as 0.1.
double ShortestDecimal(float value) {
    // Widening 0.1f straight to double would give 0.10000000149011612 in the JSON; going through
    // the shortest text gives the double nearest to 0.1.
    char text[32];
    // std::to_chars does not end the text with a zero byte, which strtod needs, so one is set at
    // the returned end. The shortest form of a float is far below 32 characters, which leaves room
    // for it.
    const auto result = std::to_chars(text, text + sizeof text, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

// True when the record has exactly the schema's member names in the same order. The sizes are
// compared first, which keeps the index inside both lists. Values are not looked at here; decoding
// does that.
bool HasMembers(const engine::NrbfRecord& record, const engine::NrbfSchema& schema) {
    if (record.memberNames.size() != schema.members.size()) return false;
    for (std::size_t i = 0; i < schema.members.size(); ++i)
        if (record.memberNames[i] != schema.members[i].name) return false;
    return true;
}

// Turns the error text of a failed decode into a Failure, so Dump can use the result directly
// inside an expression.
template <class T>
T DecodeOrFail(const std::vector<std::uint8_t>& bytes) {
    T data;
    std::string error;
    if (!SaveSystem::Decode(bytes, data, error)) throw Failure{error};
    return data;
}

// A braced list of pairs that each start with a string becomes a JSON object, and ordered_json
// prints the fields in the order given here.
Json ToJson(const PlayerProgress& data) { return {{"Money", data.Money}, {"Level", data.Level}}; }

// BestDepth is converted first because the JSON library stores floating point numbers as double.
Json ToJson(const RootProgress& data) {
    return {{"BestDepth", ShortestDecimal(data.BestDepth)},
            {"Stars", data.Stars},
            {"ParameterLevels", data.ParameterLevels}};
}

// Reads the stream generically, picks the record type that fits it, then decodes the same bytes a
// second time into that type. A Failure thrown at any step ends in the catch below, which puts the
// file name in front of the message.
int Dump(const std::string& file) {
    try {
        engine::AtomicFile::ReadResult read = engine::AtomicFile::Read(file, SaveSystem::MaxFileBytes);
        if (read.status == engine::AtomicFile::ReadStatus::Missing) throw Failure{"no such file"};
        if (!read.Ok()) throw Failure{read.error};
        const engine::NrbfReadResult stream = engine::Nrbf::Read(read.bytes);
        if (!stream.ok) throw Failure{stream.error};

        Json out;
        // The record type is recognised by its member names alone. The library and type names in
        // the stream are printed further down but decide nothing.
        if (HasMembers(stream.record, SaveRecord<PlayerProgress>::Schema())) {
            out["record"] = SaveRecord<PlayerProgress>::SimpleName;
            out["values"] = ToJson(DecodeOrFail<PlayerProgress>(read.bytes));
        } else if (HasMembers(stream.record, SaveRecord<RootProgress>::Schema())) {
            out["record"] = SaveRecord<RootProgress>::SimpleName;
            out["values"] = ToJson(DecodeOrFail<RootProgress>(read.bytes));
        } else {
            std::string names;
            for (const std::string& name : stream.record.memberNames) names += (names.empty() ? "" : ", ") + name;
            // The names come from the file, so they may hold control characters: a line feed
            // (0x0A) would split the message in two. The parameter is unsigned char because bytes
            // from 0x80 up would be negative in a signed char and be replaced too.
            std::replace_if(
                names.begin(), names.end(), [](unsigned char c) { return c < 0x20; }, '?');  // one line
            throw Failure{"the members (" + names + ") match no saved record"};
        }
        out["library"] = stream.record.libraryName;
        out["type"] = stream.record.typeName;
        // Names read from the file need not be valid UTF-8. By default dump throws on such bytes;
        // with `replace` it prints the replacement character in their place.
        std::puts(out.dump(2, ' ', false, Json::error_handler_t::replace).c_str());
        return 0;
    } catch (const Failure& failure) {
        return Fail(file + ": " + failure.message);
    }
}

// Encodes either record type and reports a failed write through the exit status, not through a
// Failure.
template <class T>
int Write(const std::string& file, const T& data) {
    const std::vector<std::uint8_t> bytes = SaveSystem::Encode(data);
    const engine::AtomicFile::WriteResult written = engine::AtomicFile::Write(file, bytes);
    if (!written.ok) return Fail(written.error);
    std::printf("wrote %s (%zu bytes)\n", file.c_str(), bytes.size());
    return 0;
}

/// Text of the options, checked when the command runs.
struct WriteOptions {
    std::string file;
    // An option that was not given stays unset, and the record then keeps the default of that
    // member.
    std::optional<std::string> money, level, bestDepth, stars, levels;
};

int WritePlayerProgress(const WriteOptions& options) {
    PlayerProgress data;
    if (options.money) data.Money = ParseNumber<int>(*options.money, "--money");
    if (options.level) data.Level = ParseNumber<int>(*options.level, "--level");
    return Write(options.file, data);
}

// All options are checked before Write is reached, so a mistake in any of them leaves an existing
// file as it was.
int WriteRootProgress(const WriteOptions& options) {
    RootProgress data;
    if (options.bestDepth) {
        data.BestDepth = ParseNumber<float>(*options.bestDepth, "--best-depth");
        // For a float, std::from_chars also accepts "inf" and "nan", so parsing alone does not
        // keep them out.
        if (!std::isfinite(data.BestDepth)) throw Failure{"--best-depth: must be a finite number"};
    }
    if (options.stars) data.Stars = ParseNumber<int>(*options.stars, "--stars");
    if (options.levels) {
        std::vector<int> levels;
        std::string_view rest = *options.levels;
        // Takes one piece up to each comma. At the last piece `comma` is npos and substr returns
        // the whole rest. An empty piece, as in "1,,1,1,1" or after a trailing comma, goes to
        // ParseNumber and is refused there.
        for (;;) {
            const std::size_t comma = rest.find(',');
            levels.push_back(ParseNumber<int>(std::string(rest.substr(0, comma)), "--levels"));
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        // The pieces are collected in a vector because their count is up to the user. The copy
        // below writes into storage of fixed size, so it may run only once the counts agree;
        // "1,2,3" stops here with "got 3".
        if (levels.size() != data.ParameterLevels.size())
            throw Failure{"--levels: needs exactly " + std::to_string(data.ParameterLevels.size()) +
                          " comma-separated values, got " + std::to_string(levels.size())};
        std::copy(levels.begin(), levels.end(), data.ParameterLevels.begin());
    }
    return Write(options.file, data);
}

// Common frame of both write subcommands: a Failure thrown by the command becomes one line and
// exit status 1. FILE is checked here because the parser does not declare it as required.
int Checked(int (*command)(const WriteOptions&), const WriteOptions& options) {
    if (options.file.empty()) return Fail("FILE is missing");
    try {
        return command(options);
    } catch (const Failure& failure) {
        return Fail(failure.message);
    }
}

/// The file and the data folder of export and import.
struct BackupOptions {
    std::string file;
    std::string dataDir;
};

/// The game as it starts in the data folder (without a window or the developer panel), so a backup
/// holds and a restore checks exactly what the game itself would.
HeadlessGame::Options GameIn(const BackupOptions& options) {
    HeadlessGame::Options game;
    // The game's own folder unless one is named, resolved now: the game locks the folder it plays in.
    game.dataDir = options.dataDir.empty() ? engine::DataFolder::Path() : std::filesystem::path(options.dataDir);
    game.debugPanel = false;
    return game;
}

// Starts the game in the data folder, takes the backup from it and writes the file afterwards. The
// inner block destroys the game first, so its scene is gone and the folder's lock is released
// before the output is written. A busy folder throws at the constructor, before any output.
int Export(const BackupOptions& options) {
    std::vector<std::uint8_t> bytes;
    std::string folder;
    {
        HeadlessGame game(GameIn(options));
        bytes = game.Game()->BackUpProgress();
        // options.dataDir may be empty, so the folder named in the message is taken from
        // DataFolder.
        folder = engine::DataFolder::Path().string();
    }
    const engine::AtomicFile::WriteResult written = engine::AtomicFile::Write(options.file, bytes);
    if (!written.ok) return Fail(written.error);
    std::printf("backed up the progress of %s to %s (%zu bytes)\n", folder.c_str(), options.file.c_str(), bytes.size());
    return 0;
}

// Gives the phrase that follows the file name in Import's message. Without a default label,
// compilers that check switches over enums can point out a refusal added later. None and any
// unlisted value end in the general phrase at the bottom.
std::string RefusalText(BackupRefusal refusal) {
    switch (refusal) {
        case BackupRefusal::NotABackup: return "not a Rootward backup";
        case BackupRefusal::Newer: return "a backup of a newer version of the game";
        case BackupRefusal::Damaged: return "a damaged backup";
        case BackupRefusal::OtherVersion: return "a backup of another version of the game";
        case BackupRefusal::OutOfRange: return "a backup holding values this game never writes";
        case BackupRefusal::None: break;
    }
    return "a backup that cannot be used";
}

// The whole backup is read before the game starts, so a missing, oversized or unreadable file ends
// the command without the data folder being opened. The game then judges and applies the bytes,
// and the verdict is printed after it has been destroyed.
int Import(const BackupOptions& options) {
    engine::AtomicFile::ReadResult read = engine::AtomicFile::Read(options.file, ProgressBackup::MaxFileBytes);
    if (read.status == engine::AtomicFile::ReadStatus::Missing) return Fail(options.file + ": no such file");
    // Asked before the general failure below: a file over the limit is reported as no backup at
    // all, not as a read error.
    if (read.status == engine::AtomicFile::ReadStatus::TooLarge)
        return Fail(options.file + ": not a Rootward backup (more than " +
                    std::to_string(ProgressBackup::MaxFileBytes) + " bytes); nothing changed");
    if (!read.Ok()) return Fail(read.error + "; nothing changed");
    GameManager::RestoreResult restored;
    std::string folder;
    {
        // The verdict below is the one line about the backup; anything else the game says still shows.
        engine::LogCapture log;
        {
            // The game ends inside this block while the capture is still in place, so errors
            // logged as it shuts down are among the lines printed below.
            HeadlessGame game(GameIn(options));
            restored = game.Game()->RestoreProgress(read.bytes);
            folder = engine::DataFolder::Path().string();
        }
        // Only lines of level Error are repeated. The game's own line about a refused backup is
        // left out because the message below already gives the reason and its detail.
        for (const engine::LogCapture::Line& line : log.Lines())
            if (line.level == engine::LogLevel::Error && !line.text.starts_with(GameManager::RestoreRefusedLog))
                std::fprintf(stderr, "error: %s\n", line.text.c_str());
    }
    // Success needs both answers: no refusal, and the old progress kept aside. The refusal is
    // tested first, so a refused backup is not reported as trouble with keeping the progress.
    if (restored.refusal != BackupRefusal::None)
        return Fail(options.file + ": " + RefusalText(restored.refusal) + " (" + restored.detail +
                    "); nothing changed");
    if (!restored.keptAside)
        return Fail("cannot keep the current progress aside (" + restored.detail + "); nothing changed");
    std::printf("restored the progress of %s into %s; the progress it replaced is kept as %s\n", options.file.c_str(),
                folder.c_str(), restored.asidePath.string().c_str());
    return 0;
}

// Common frame of export and import: requires FILE and turns a data folder in use by another game
// into one line and exit status 1.
int CheckedBackup(int (*command)(const BackupOptions&), const BackupOptions& options) {
    if (options.file.empty()) return Fail("FILE is missing");
    try {
        return command(options);
    } catch (const engine::DataFolderBusy& busy) {
        return Fail(std::string(busy.what()) + "; nothing changed");
    }
}

}  // namespace

// The parser callbacks only store an action in `run`, which is held by reference and must live
// until parsing is done. Option values sit in shared pointers copied into the actions, because
// they are read after this function has returned.
void AddSaveCommand(CLI::App& app, CommandAction& run) {
    auto* save = app.add_subcommand("save", "Inspect or write save files");
    // Exactly one subcommand must follow; a bare `save` is a parse error instead of a command with
    // no action. The same holds for `write`.
    save->require_subcommand(1);

    auto* dump = save->add_subcommand("dump", "Print a save file as JSON, or say what is wrong with it and where");
    auto dumpFile = std::make_shared<std::string>();
    dump->add_option("FILE", *dumpFile, "the save file")->type_name("FILE");
    dump->callback([&run, dumpFile] {
        run = [dumpFile] { return dumpFile->empty() ? Fail("FILE is missing") : Dump(*dumpFile); };
    });

    auto* write = save->add_subcommand("write", "Write a save file (unset fields keep their first-launch values)");
    write->require_subcommand(1);
    // Shared by both write subcommands. Only one of them can be chosen in a run, so their values
    // do not mix.
    auto options = std::make_shared<WriteOptions>();

    auto* player = write->add_subcommand("playerprogress", "Write a player_playerprogress.data file");
    player->add_option("FILE", options->file, "the file to write")->type_name("FILE");
    player->add_option("--money", options->money, "coins (default 0)")->type_name("N");
    player->add_option("--level", options->level, "current level (default 1)")->type_name("N");
    player->callback([&run, options] { run = [options] { return Checked(WritePlayerProgress, *options); }; });

    auto* root = write->add_subcommand("rootprogress", "Write a player_rootprogress.data file");
    root->add_option("FILE", options->file, "the file to write")->type_name("FILE");
    root->add_option("--best-depth", options->bestDepth, "best depth (default 0)")->type_name("F");
    root->add_option("--stars", options->stars, "stars (default 0)")->type_name("N");
    root->add_option("--levels", options->levels, "the five upgrade levels (default 1,1,1,1,1)")
        ->type_name("A,B,C,D,E");
    root->callback([&run, options] { run = [options] { return Checked(WriteRootProgress, *options); }; });

    // Shared by export and import in the same way; the chosen one fills and reads it.
    auto backup = std::make_shared<BackupOptions>();
    auto* exportCommand = save->add_subcommand("export", "Back up the progress of a data folder into one file");
    exportCommand->add_option("FILE", backup->file, "the backup file to write")->type_name("FILE");
    exportCommand->add_option("--data-dir", backup->dataDir, "the data folder (default: the game's)")->type_name("DIR");
    exportCommand->callback([&run, backup] { run = [backup] { return CheckedBackup(Export, *backup); }; });

    auto* importCommand = save->add_subcommand(
        "import", "Restore the progress of a backup file into a data folder (the replaced progress is kept aside)");
    importCommand->add_option("FILE", backup->file, "the backup file to read")->type_name("FILE");
    importCommand->add_option("--data-dir", backup->dataDir, "the data folder (default: the game's)")->type_name("DIR");
    importCommand->callback([&run, backup] { run = [backup] { return CheckedBackup(Import, *backup); }; });
}

}  // namespace rw::app
