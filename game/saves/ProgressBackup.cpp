/*
 * Turns a player's progress into the bytes of a backup and reads them back. Write lays down the
 * magic, a format number, the game version, two encoded records and the preferences, and closes
 * with a checksum over all of it. Read hands the bytes to ReadChecked, which walks the same layout
 * with a Cursor and throws Refused at the first failed check; Read turns that into a refusal and a
 * detail text. Nothing is applied to the game here: the caller gets the contents or the reason. A
 * change to the layout has to be made on both sides.
 */
#include "game/saves/ProgressBackup.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "engine/diagnostics/Assert.hpp"
#include "game/saves/SaveSystem.hpp"
#include "game/screens/GameSettings.hpp"
#include "game/tutorials/TutorialManager.hpp"

namespace rw {
namespace {

// These tags are stored in front of each preference value, so changing one would make existing
// backups unreadable.
constexpr std::uint8_t kIntType = 1;
constexpr std::uint8_t kStringType = 3;
// The eight magic bytes and the two of the format number, so the body starts at offset 10.
constexpr std::size_t kHeaderBytes = ProgressBackup::Magic.size() + 2;
constexpr std::size_t kChecksumBytes = 4;

void PutU16(std::vector<std::uint8_t>& out, std::size_t value) {
    // Low byte first, as in PutU32 and the reading side: 300 is stored as 0x2C 0x01. Higher bits
    // are dropped, so the value has to be below 65536.
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

void PutText(std::vector<std::uint8_t>& out, std::string_view text) {
    // Checked before the size is narrowed to its single length byte, and before anything of this
    // text is appended.
    if (text.size() > ProgressBackup::MaxTextBytes)
        throw std::invalid_argument("backup text longer than " + std::to_string(ProgressBackup::MaxTextBytes) +
                                    " bytes");
    out.push_back(static_cast<std::uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

void PutBlock(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> block) {
    PutU16(out, block.size());
    out.insert(out.end(), block.begin(), block.end());
}

/// A failed check: the refusal and its detail.
struct Refused {
    BackupRefusal refusal;
    std::string detail;
};

/// Reads the body (between the header and the checksum); every overrun is a Damaged refusal naming
/// the offset in the file.
class Cursor {
public:
    // The offset counts from the start of the bytes and must not lie beyond their end. Messages
    // give it as a position in the file, so the span has to begin at the file's first byte.
    Cursor(std::span<const std::uint8_t> bytes, std::size_t offset) : _bytes(bytes), _at(offset) {}

    std::size_t At() const { return _at; }
    bool AtEnd() const { return _at == _bytes.size(); }

    std::span<const std::uint8_t> Take(std::size_t count, std::string_view what) {
        // Compared with what is left instead of adding the count to the position, so a large count
        // cannot wrap around. The subtraction relies on _at never passing the end, which each
        // successful Take preserves.
        if (count > _bytes.size() - _at)
            throw Refused{BackupRefusal::Damaged, "offset " + std::to_string(_at) + ": " + std::string(what) +
                                                      " needs " + std::to_string(count) + " bytes, " +
                                                      std::to_string(_bytes.size() - _at) + " left"};
        const auto part = _bytes.subspan(_at, count);
        _at += count;
        return part;
    }
    std::uint8_t U8(std::string_view what) { return Take(1, what)[0]; }
    std::uint16_t U16(std::string_view what) {
        const auto b = Take(2, what);
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::int32_t I32(std::string_view what) {
        const auto b = Take(4, what);
        // Assembled as unsigned so that the top byte can be shifted into the highest bit; the cast
        // then restores the sign. Four bytes of 0xFF give -1.
        const std::uint32_t u = std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) |
                                (std::uint32_t{b[3]} << 24);
        return static_cast<std::int32_t>(u);
    }
    std::string Text(std::string_view what) {
        // Remembered before the length byte is consumed, so the message points at the start of the
        // text.
        const std::size_t at = _at;
        const std::size_t size = U8(what);
        if (size > ProgressBackup::MaxTextBytes)
            throw Refused{BackupRefusal::Damaged, "offset " + std::to_string(at) + ": " + std::string(what) + " of " +
                                                      std::to_string(size) + " bytes is too long"};
        const auto b = Take(size, what);
        return std::string(b.begin(), b.end());
    }
    // The inner U16 consumes the length before Take reads that many bytes. The result is a view
    // into the cursor's bytes and is valid only as long as they are.
    std::span<const std::uint8_t> Block(std::string_view what) { return Take(U16(what), what); }

private:
    std::span<const std::uint8_t> _bytes;
    std::size_t _at;
};

/// Printable for a log line: control bytes become '?'.
std::string Printable(std::string text) {
    // Taking each character as unsigned char keeps UTF-8 bytes from 0x80 upwards from comparing as
    // negative and being replaced.
    std::replace_if(
        text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }, '?');
    return text;
}

template <class T>
T DecodeRecord(std::span<const std::uint8_t> bytes, std::string_view name) {
    T data;
    std::string error;
    std::string repaired;
    if (!SaveSystem::Decode(bytes, data, error, &repaired))
        throw Refused{BackupRefusal::Damaged, std::string(name) + ": " + error};
    // A record that could be decoded only with repairs is refused as well, so a backup is never
    // accepted with values other than those it holds.
    if (!repaired.empty()) throw Refused{BackupRefusal::OutOfRange, std::string(name) + ": " + repaired};
    return data;
}

void OutOfRange(const std::string& what) { throw Refused{BackupRefusal::OutOfRange, what}; }

void CheckRecords(const BackupContents& c, const BackupLimits& limits) {
    if (c.player.Money < 0) OutOfRange("Money " + std::to_string(c.player.Money) + " is below 0");
    if (c.player.Level < 1) OutOfRange("Level " + std::to_string(c.player.Level) + " is below 1");
    // Written as a negation so that NaN, for which every comparison is false, is refused too.
    if (!(c.root.BestDepth >= 0.0f)) OutOfRange("BestDepth " + std::to_string(c.root.BestDepth) + " is below 0");
    if (c.root.Stars < 0 || c.root.Stars > limits.maxStars)
        OutOfRange("Stars " + std::to_string(c.root.Stars) + " is outside 0.." + std::to_string(limits.maxStars));
    for (std::size_t i = 0; i < c.root.ParameterLevels.size(); ++i) {
        const int level = c.root.ParameterLevels[i];
        const int max = limits.maxParameterLevels[i];
        // A maximum of 0 stands for no upper limit: level 40 passes with 0 and is refused with 30.
        if (level < 1 || (max > 0 && level > max))
            OutOfRange("ParameterLevels[" + std::to_string(i) + "] " + std::to_string(level) + " is outside 1.." +
                       (max > 0 ? std::to_string(max) : std::string("any")));
    }
}

void CheckPreference(const BackupPreference& p, const BackupLimits& limits) {
    // The pointer for the type the value does not hold is null. The messages below therefore print
    // the number if there is one and the text otherwise.
    const auto* number = std::get_if<int>(&p.value);
    const auto* text = std::get_if<std::string>(&p.value);
    // Does not return, because OutOfRange throws; the branches below rely on that to reject a
    // value.
    const auto wrong = [&p](const std::string& value) {
        OutOfRange("preference \"" + p.key + "\" = " + Printable(value) + " is not a value the game writes");
    };
    if (p.key == GameSettings::SOUND_ENABLED || p.key == GameSettings::VIBRATION_ENABLED) {
        if (!number || *number < 0 || *number > 1) wrong(number ? std::to_string(*number) : *text);
    } else if (p.key == TutorialManager::LAST_TUTORIAL_KEY) {
        // Besides the indexes from 0 to lastTutorialIndex, -1 is accepted.
        if (!number || *number < -1 || *number > limits.lastTutorialIndex)
            wrong(number ? std::to_string(*number) : *text);
    } else if (p.key == GameSettings::LANGUAGE) {
        if (!text || std::find(limits.languages.begin(), limits.languages.end(), *text) == limits.languages.end())
            wrong(text ? "\"" + *text + "\"" : std::to_string(*number));
    }
}

BackupContents ReadChecked(std::span<const std::uint8_t> bytes, const BackupLimits& limits) {
    if (bytes.size() > ProgressBackup::MaxFileBytes)
        throw Refused{BackupRefusal::NotABackup, "the file holds " + std::to_string(bytes.size()) +
                                                     " bytes, more than a backup ever does (" +
                                                     std::to_string(ProgressBackup::MaxFileBytes) + ")"};
    // The size test has to come first, because std::equal reads as many bytes as the magic has.
    if (bytes.size() < ProgressBackup::Magic.size() ||
        !std::equal(ProgressBackup::Magic.begin(), ProgressBackup::Magic.end(), bytes.begin()))
        throw Refused{BackupRefusal::NotABackup, "the file does not start with \"RWBACKUP\""};
    // At least 14 bytes are needed, 10 of header and 4 of checksum. This covers the reads at 8 and
    // 9 and the subtraction that cuts off the body.
    if (bytes.size() < kHeaderBytes + kChecksumBytes)
        throw Refused{BackupRefusal::Damaged,
                      "the file ends after " + std::to_string(bytes.size()) + " bytes, inside its header"};

    const std::uint16_t format = static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8));
    // Tested before the checksum and the layout, so a file of a later format is reported as Newer
    // and not as Damaged, even if its layout differs.
    if (format > ProgressBackup::FormatVersion)
        throw Refused{BackupRefusal::Newer, "format version " + std::to_string(format) + " is newer than " +
                                                std::to_string(ProgressBackup::FormatVersion)};
    if (format == 0) throw Refused{BackupRefusal::Damaged, "format version 0 was never written"};

    // The checksum covers the header too, and is compared before any field is parsed. A changed
    // byte is thus reported as damage and not as an odd value further on.
    const auto body = bytes.first(bytes.size() - kChecksumBytes);
    Cursor checksumAt(bytes, body.size());
    const auto stored = static_cast<std::uint32_t>(checksumAt.I32("checksum"));
    const std::uint32_t computed = ProgressBackup::Checksum(body);
    if (stored != computed)
        throw Refused{BackupRefusal::Damaged, "the checksum does not match (stored " + std::to_string(stored) +
                                                  ", computed " + std::to_string(computed) + ")"};

    BackupContents c;
    // Runs over the body alone, so an overrun stops before the checksum and AtEnd means that every
    // byte ahead of it was used. The start offset skips the header already examined.
    Cursor in(body, kHeaderBytes);
    c.gameVersion = in.Text("the game version");
    const auto playerBytes = in.Block("the PlayerProgress record");
    const auto rootBytes = in.Block("the RootProgress record");
    const std::size_t count = in.U8("the preference count");
    const auto& known = ProgressBackup::PreferenceKeys();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = in.At();
        BackupPreference p;
        p.key = in.Text("a preference key");
        const std::uint8_t type = in.U8("a preference type");
        if (type == kIntType)
            p.value = static_cast<int>(in.I32("a preference value"));
        else if (type == kStringType)
            p.value = in.Text("a preference value");
        else
            throw Refused{BackupRefusal::Damaged,
                          "offset " + std::to_string(at) + ": preference type " + std::to_string(type) + " is unknown"};
        if (std::find(known.begin(), known.end(), p.key) == known.end())
            throw Refused{BackupRefusal::OutOfRange,
                          "preference \"" + Printable(p.key) + "\" is not one a backup carries"};
        // A linear search is enough: only the four known keys get this far and repeats are
        // refused, so the list never grows beyond four, whatever the count byte says.
        for (const BackupPreference& seen : c.preferences)
            if (seen.key == p.key) throw Refused{BackupRefusal::Damaged, "preference \"" + p.key + "\" appears twice"};
        c.preferences.push_back(std::move(p));
    }
    if (!in.AtEnd())
        throw Refused{BackupRefusal::Damaged, "offset " + std::to_string(in.At()) + ": " +
                                                  std::to_string(body.size() - in.At()) +
                                                  " bytes after the preferences"};

    // Only the very same version is accepted. The test stands before DecodeRecord, so records of
    // another version are not decoded at all.
    if (c.gameVersion != limits.gameVersion)
        throw Refused{BackupRefusal::OtherVersion, "made by game version \"" + Printable(c.gameVersion) +
                                                       "\", this is \"" + limits.gameVersion + "\""};
    c.player = DecodeRecord<PlayerProgress>(playerBytes, "PlayerProgress");
    c.root = DecodeRecord<RootProgress>(rootBytes, "RootProgress");
    CheckRecords(c, limits);
    // Values are checked last, once the layout is known to be whole, and the contents are returned
    // only if every check has passed.
    for (const BackupPreference& p : c.preferences) CheckPreference(p, limits);
    return c;
}

}  // namespace

const std::array<std::string_view, 4>& ProgressBackup::PreferenceKeys() {
    // Write asserts against this list and ReadChecked refuses keys outside it. A new key also
    // needs its own branch in CheckPreference, which lets a key without one through.
    static const std::array<std::string_view, 4> keys{GameSettings::SOUND_ENABLED, GameSettings::VIBRATION_ENABLED,
                                                      GameSettings::LANGUAGE, TutorialManager::LAST_TUTORIAL_KEY};
    return keys;
}

std::vector<std::uint8_t> ProgressBackup::Write(const BackupContents& contents) {
    std::vector<std::uint8_t> out(Magic.begin(), Magic.end());
    PutU16(out, FormatVersion);
    PutText(out, contents.gameVersion);
    PutBlock(out, SaveSystem::Encode(contents.player));
    PutBlock(out, SaveSystem::Encode(contents.root));
    const auto& known = PreferenceKeys();
    // The count has a single byte, so the list has to stay below 256 entries; reading accepts each
    // key once at most.
    out.push_back(static_cast<std::uint8_t>(contents.preferences.size()));
    for (const BackupPreference& p : contents.preferences) {
        RW_ASSERT(std::find(known.begin(), known.end(), p.key) != known.end(),
                  "a preference that a backup does not carry was handed to ProgressBackup::Write");
        PutText(out, p.key);
        if (const auto* number = std::get_if<int>(&p.value)) {
            out.push_back(kIntType);
            // The cast keeps the bit pattern, so -1 is stored as four bytes of 0xFF and I32 turns
            // it back into -1.
            PutU32(out, static_cast<std::uint32_t>(*number));
        } else {
            out.push_back(kStringType);
            PutText(out, std::get<std::string>(p.value));
        }
    }
    // The argument is computed before PutU32 appends anything, so the checksum covers all bytes
    // ahead of itself, as ReadChecked expects.
    PutU32(out, Checksum(out));
    return out;
}

BackupReadResult ProgressBackup::Read(std::span<const std::uint8_t> bytes, const BackupLimits& limits) {
    BackupReadResult result;
    try {
        // Assigned only when ReadChecked returns, so a refused result keeps its default contents.
        // Exceptions other than Refused pass on to the caller.
        result.contents = ReadChecked(bytes, limits);
        result.refusal = BackupRefusal::None;
    } catch (const Refused& refused) {
        result.refusal = refused.refusal;
        result.detail = refused.detail;
    }
    return result;
}

std::string ProgressBackup::FileName(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    // UTC makes the name independent of the device's time zone, and the year-first stamp lets
    // names sort by time. 0 gives 19700101-000000.
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return "rootward-backup-" + std::string(stamp) + std::string(Extension);
}

std::uint32_t ProgressBackup::Checksum(std::span<const std::uint8_t> bytes) {
    // Built once, on the first call. Each entry holds the result of eight single-bit steps for one
    // byte value, which lets the loop below handle a whole byte per lookup.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // This is the common CRC-32 with its usual start value and final inversion: the ASCII digits
    // 123456789 give 0xCBF43926. Starting from all ones makes leading zero bytes count.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace rw
