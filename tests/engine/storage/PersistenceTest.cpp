// The data folder, atomic files, the NRBF save format, the save files and the stored preferences.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>  // Required for: setrlimit(), to make a write fail halfway
#include <sys/stat.h>      // Required for: mkfifo()
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Commands.hpp"
#include "app/TemporaryFolder.hpp"
#include "engine/diagnostics/Log.hpp"
#include "engine/storage/AtomicFile.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/IoFaults.hpp"
#include "engine/storage/Nrbf.hpp"
#include "engine/storage/Preferences.hpp"
#include "game/saves/SaveSystem.hpp"

namespace rw::test {
namespace {

namespace fs = std::filesystem;
using engine::AtomicFile;
using engine::Nrbf;
using engine::NrbfKind;
using engine::NrbfValue;
using engine::Preferences;
using Bytes = std::vector<std::uint8_t>;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

// ---- byte helpers: expected streams are spelled out by hand, never produced by the writer

Bytes Hex(std::string_view text) {
    Bytes bytes;
    std::string digits;
    // Spaces are dropped before the digits are paired, so a literal can group bytes by field, as
    // in "00 01000000".
    for (char c : text)
        if (c != ' ') digits += c;
    // Takes two digits at a time; an odd digit at the end would be ignored. std::stoi throws on a
    // pair that does not begin with a hex digit.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Gives the bare characters without length or terminator. The streams below spell the length out
// in front of each text, so changing a text means changing that byte too.
Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// 17 bytes: record type 0, the root id 1, a header id of -1, then major version 1 and minor
// version 0. The four-byte numbers are little-endian.
const Bytes Header = Hex("00 01000000 FFFFFFFF 01000000 00000000");
// Record type 12 with library id 2. The length 3F is 63, the number of characters in the name, so
// the record takes 1 + 4 + 1 + 63 = 69 bytes and the class record starts at 17 + 69 = 86.
const Bytes OurLibrary =
    Cat({Hex("0C 02000000 3F"), Text("Rootward, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null")});

/// PlayerProgress { Money 1234, Level 7 }.
Bytes ExpectedPlayerProgress() {
    // Numbers are stored low byte first: D2040000 is 0x04D2, which is 1234. The fault tests
    // overwrite bytes at the offsets noted here, and the whole stream is 160 bytes long, so a
    // change in length has to be carried through to them.
    return Cat({Header, OurLibrary,                                                  // offsets 0, 17
                Hex("05 01000000 23"), Text("Rootward.GameManager+PlayerProgress"),  // 86
                Hex("02000000"),                                                     // 127: member count
                Hex("05"), Text("Money"), Hex("05"), Text("Level"),                  // 131
                Hex("00 00 08 08"),                                                  // binary types, primitive types
                Hex("02000000"),                                                     // 147: library id
                Hex("D2040000 07000000"),                                            // 151: Money, Level
                Hex("0B")});                                                         // 159
}

/// RootProgress { BestDepth 12.5, Stars 2, ParameterLevels 1..5 }.
Bytes ExpectedRootProgress() {
    // The class record holds the two plain values inline but for the array a reference to object
    // 3, whose own record follows with length, element type and elements. 12.5f has the bits
    // 0x41480000, hence 00004841. The elements start at offset 194 and the stream is 215 bytes
    // long.
    return Cat({Header, OurLibrary, Hex("05 01000000 21"), Text("Rootward.RootManager+RootProgress"),
                Hex("03000000"),  // 125: member count
                Hex("09"), Text("BestDepth"), Hex("05"), Text("Stars"), Hex("0F"), Text("ParameterLevels"),
                Hex("00 00 07"), Hex("0B 08 08"), Hex("02000000"),
                Hex("00004841 02000000"),        // 12.5f, 2
                Hex("09 03000000"),              // 179: member reference to the array
                Hex("0F 03000000 05000000 08"),  // 189: array length
                Hex("01000000 02000000 03000000 04000000 05000000"), Hex("0B")});
}

// Reads the number out of an error such as "offset 143: unexpected end"; std::stoul stops at the
// colon and returns 143. The pattern is checked first, so a message of another shape is reported
// as a test failure even if a number can be read from it.
std::size_t OffsetOf(const std::string& error) {
    EXPECT_THAT(error, MatchesRegex("offset [0-9]+: .*"));
    return std::stoul(error.substr(std::strlen("offset ")));
}

// A file that cannot be opened reads as empty, so comparing the result with expected contents also
// fails when the file is missing.
Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Writes directly, without AtomicFile, to set up files as some earlier run might have left them.
// It replaces old contents, and the temporary stream closes at the end of the statement, so the
// bytes can be read on the next line.
void WriteAll(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteAll(const fs::path& path, std::string_view text) { WriteAll(path, Text(text)); }

// Sorted because directory iteration has no fixed order, and callers pick entries by index or
// compare whole lists. Subfolders are listed as entries but not entered.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

/// A fresh folder per test, used as the data folder.
class PersistenceFixture : public ::testing::Test {
protected:
    // Has to be declared before folder, which is initialised from its path.
    app::TemporaryFolder temp{"rw_persistence_"};
    fs::path folder = temp.Path();

    // DataFolder, Preferences and SaveSystem keep static state that outlives a test object, so
    // each test points the data folder at its own place and clears the other two before it starts.
    void SetUp() override {
        engine::DataFolder::SetOverride(folder);
        Preferences::ResetForTests();
        SaveSystem::ResetForTests();
    }
    void TearDown() override {
        // Disarmed first, so that a fault left armed by a test cannot strike during the clean-up
        // below or in the next test.
        engine::IoFaults::Disarm();
        SaveSystem::ResetForTests();
        Preferences::ResetForTests();
        engine::DataFolder::ClearOverride();
    }
};

// ---- the stream format

TEST(PersistenceNrbf, WritesTheExactBytesOfBothRecords) {
    // Compared with the hand-written streams and not by decoding again: an error made alike in
    // writer and reader would survive a round trip.
    EXPECT_EQ(SaveSystem::Encode(PlayerProgress{1234, 7}), ExpectedPlayerProgress());
    EXPECT_EQ(SaveSystem::Encode(RootProgress{12.5f, 2, {1, 2, 3, 4, 5}}), ExpectedRootProgress());
}

TEST(PersistenceNrbf, DecodesTheExactBytesOfBothRecords) {
    PlayerProgress player;
    RootProgress root;
    std::string error;
    // A fatal check, since the fields mean nothing after a failed decode.
    ASSERT_TRUE(SaveSystem::Decode(ExpectedPlayerProgress(), player, error)) << error;
    EXPECT_EQ(player.Money, 1234);
    EXPECT_EQ(player.Level, 7);
    ASSERT_TRUE(SaveSystem::Decode(ExpectedRootProgress(), root, error)) << error;
    EXPECT_EQ(root.BestDepth, 12.5f);
    EXPECT_EQ(root.Stars, 2);
    EXPECT_THAT(root.ParameterLevels, ::testing::ElementsAre(1, 2, 3, 4, 5));
}

TEST(PersistenceNrbf, RoundTripsExtremeValues) {
    for (const PlayerProgress& in : {PlayerProgress{}, PlayerProgress{INT_MIN, INT_MAX}, PlayerProgress{-1, 0}}) {
        // Starts from 5 and 5, which none of the inputs contain, so a field the decoder forgot to
        // set is noticed.
        PlayerProgress out{5, 5};
        std::string error;
        ASSERT_TRUE(SaveSystem::Decode(SaveSystem::Encode(in), out, error)) << error;
        EXPECT_EQ(out.Money, in.Money);
        EXPECT_EQ(out.Level, in.Level);
    }
    // Includes negative zero and, with FLT_MIN / 4, a subnormal number, both of which are easily
    // lost when a float is converted on the way.
    for (float depth : {0.0f, -0.0f, FLT_MIN / 4, FLT_MAX, -123.456f, 0.1f}) {
        const RootProgress in{depth, INT_MAX, {INT_MIN, -1, 0, 99, INT_MAX}};
        RootProgress out;
        std::string error;
        ASSERT_TRUE(SaveSystem::Decode(SaveSystem::Encode(in), out, error)) << error;
        // Compares bits, because -0.0f == 0.0f is true and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(out.BestDepth), std::bit_cast<std::uint32_t>(depth));
        EXPECT_EQ(out.Stars, in.Stars);
        EXPECT_EQ(out.ParameterLevels, in.ParameterLevels);
    }
}

TEST(PersistenceNrbf, EveryTruncationIsRefusedWithAnOffsetInside) {
    for (const Bytes& full : {ExpectedPlayerProgress(), ExpectedRootProgress()}) {
        // Tries every proper prefix, from the empty stream up to one byte short: 160 lengths for
        // the first record and 215 for the second.
        for (std::size_t length = 0; length < full.size(); ++length) {
            const auto result = Nrbf::Read(std::span(full.data(), length));
            ASSERT_FALSE(result.ok) << "length " << length;
            // The offset may equal the length, which is where a read finds nothing left, but it
            // must not point past the end.
            EXPECT_LE(OffsetOf(result.error), length);
        }
    }
}

TEST(PersistenceNrbf, BitFlipsNeverCrashAndFailPrecisely) {
    for (const Bytes& original : {ExpectedPlayerProgress(), ExpectedRootProgress()}) {
        for (std::size_t i = 0; i < original.size(); ++i) {
            // Flips one bit at a time and decodes the result as both records. Some flips still
            // give a valid stream, so success is allowed, and only refusals are checked for an
            // offset within the data.
            for (int bit = 0; bit < 8; ++bit) {
                Bytes flipped = original;
                flipped[i] ^= static_cast<std::uint8_t>(1 << bit);
                PlayerProgress player;
                RootProgress root;
                std::string error;
                if (!SaveSystem::Decode(flipped, player, error)) {
                    EXPECT_LE(OffsetOf(error), flipped.size());
                }
                if (!SaveSystem::Decode(flipped, root, error)) {
                    EXPECT_LE(OffsetOf(error), flipped.size());
                }
            }
        }
    }
    // A flip in a value is a different but valid record.
    Bytes flipped = ExpectedPlayerProgress();
    // 151 is the low byte of Money: D2 with its lowest bit flipped is D3, so 1234 becomes 1235.
    flipped[151] ^= 1;
    PlayerProgress player;
    std::string error;
    ASSERT_TRUE(SaveSystem::Decode(flipped, player, error));
    EXPECT_EQ(player.Money, 1235);
}

struct StreamFault {
    const char* what;
    // Where the bytes are replaced, which can differ from the offset in the error: a changed
    // member name is overwritten at 132 but reported at 131, where its length byte stands.
    std::size_t at;
    Bytes replacement;  // written over the expected PlayerProgress bytes at `at`
    const char* error;
};

TEST(PersistenceNrbf, StructuralFaultsNameTheirOffset) {
    // Each replacement keeps the stream's length, so the fields after it stay at their known
    // offsets. "Mo\ney" has five characters like "Money", and its line break must appear escaped
    // in the message, as \x0A.
    const StreamFault faults[] = {
        {"header type", 0, Hex("05"), "offset 0: expected record type 0, found 5"},
        {"major version", 9, Hex("02"), "offset 9: unsupported major version 2"},
        {"minor version", 13, Hex("01"), "offset 13: unsupported minor version 1"},
        {"library type", 17, Hex("05"), "offset 17: expected record type 12, found 5"},
        {"class type", 86, Hex("09"), "offset 86: expected record type 5, found 9"},
        {"class id", 87, Hex("04"), "offset 87: the root id is 1, the class object id is 4"},
        {"member name", 132, Text("Honey"), "offset 131: expected member \"Money\", found \"Honey\""},
        {"control byte", 132, Text("Mo\ney"), "offset 131: expected member \"Money\", found \"Mo\\x0Aey\""},
        {"binary type", 143, Hex("03"), "offset 143: member \"Money\": unsupported binary type 3"},
        {"primitive type", 146, Hex("0B"), "offset 146: member \"Level\": expected Int32, found Single"},
        {"double member", 145, Hex("06"), "offset 145: member \"Money\": unsupported primitive type 6"},
        {"library id", 147, Hex("05"), "offset 147: the library record's id is 2, the class refers to library id 5"},
        {"message end", 159, Hex("0A"), "offset 159: expected record type 11, found 10"},
    };
    for (const StreamFault& fault : faults) {
        Bytes bytes = ExpectedPlayerProgress();
        std::copy(fault.replacement.begin(), fault.replacement.end(), bytes.begin() + static_cast<long>(fault.at));
        // The schema makes the reader check member names and types against PlayerProgress. Without
        // one it accepts a well-formed record with other members, as later tests rely on.
        const auto result = Nrbf::Read(bytes, &SaveRecord<PlayerProgress>::Schema());
        EXPECT_FALSE(result.ok) << fault.what;
        EXPECT_EQ(result.error, fault.error) << fault.what;
    }
    // The message end at 159 is the last byte of a whole stream, so one more byte is reported at
    // 160.
    Bytes longer = Cat({ExpectedPlayerProgress(), Hex("00")});
    EXPECT_EQ(Nrbf::Read(longer).error, "offset 160: 1 unexpected bytes after the message end");
}

TEST(PersistenceNrbf, AnotherRecordTypeIsRefused) {
    PlayerProgress player;
    RootProgress root;
    std::string error;
    EXPECT_FALSE(SaveSystem::Decode(ExpectedPlayerProgress(), root, error));
    // The mismatch is found at the member count, ahead of names and types: at 127 in one stream
    // and at 125 in the other, whose type name is two characters shorter.
    EXPECT_EQ(error, "offset 127: expected 3 members, found 2");
    EXPECT_FALSE(SaveSystem::Decode(ExpectedRootProgress(), player, error));
    EXPECT_EQ(error, "offset 125: expected 2 members, found 3");
}

TEST(PersistenceNrbf, ParameterLevelsMustHoldFive) {
    Bytes four = ExpectedRootProgress();
    four[189] = 4;  // array length
    // Removes the four bytes of the fifth element but keeps the final 0B, so the stream agrees
    // with its new length of 4.
    four.erase(four.end() - 5, four.end() - 1);
    RootProgress root;
    std::string error;
    EXPECT_FALSE(SaveSystem::Decode(four, root, error));
    EXPECT_EQ(error, "offset 189: member \"ParameterLevels\": expected array length 5, found 4");
    EXPECT_TRUE(Nrbf::Read(four).ok);  // a valid stream, just not our record
    // The writer holds to the schema as well: an array of four is refused with an exception
    // instead of being written.
    EXPECT_THROW(Nrbf::Write(SaveRecord<RootProgress>::Schema(),
                             std::vector<NrbfValue>{1.0f, 2, std::vector<std::int32_t>{1, 2, 3, 4}}),
                 std::invalid_argument);
}

TEST(PersistenceNrbf, AbsurdLengthsAreRefusedBeforeAllocating) {
    // 17 bytes of header, the record type and a four-byte id make 22 bytes, so the library name's
    // length prefix starts at offset 22.
    const Bytes prefix = Cat({Header, Hex("0C 02000000")});
    struct Case {
        Bytes bytes;
        const char* error;
    };
    // Length prefixes hold seven bits per byte, low bits first, with the top bit set while more
    // follow. 81 08 is 1 + 8 * 128 = 1025, one over the limit; 80 08 is 1024, which is allowed and
    // then fails at 24 for want of text. FF FF FF FF 07 is the largest positive 32-bit number, and
    // the two longer forms go beyond it. The last two cases use empty names to reach the member
    // count at 29.
    const Case cases[] = {
        {Cat({prefix, Hex("FF FF FF FF 07")}),
         "offset 22: library name length 2147483647 exceeds the limit of 1024 bytes"},
        {Cat({prefix, Hex("FF FF FF FF 0F")}), "offset 22: invalid length prefix of library name"},
        {Cat({prefix, Hex("FF FF FF FF FF 01")}), "offset 22: invalid length prefix of library name"},
        {Cat({prefix, Hex("81 08")}), "offset 22: library name length 1025 exceeds the limit of 1024 bytes"},
        {Cat({prefix, Hex("80 08")}), "offset 24: unexpected end of data in library name"},
        {Cat({prefix, Hex("00 05 01000000 00 FFFFFF7F")}), "offset 29: member count 2147483647 is out of range 0..64"},
        {Cat({prefix, Hex("00 05 01000000 00 FFFFFFFF")}), "offset 29: member count -1 is out of range 0..64"},
    };
    for (const Case& c : cases) EXPECT_EQ(Nrbf::Read(c.bytes).error, c.error);

    Bytes hugeArray = ExpectedRootProgress();
    std::copy_n(Hex("FFFFFF7F").begin(), 4, hugeArray.begin() + 189);
    EXPECT_EQ(Nrbf::Read(hugeArray).error, "offset 189: array length 2147483647 is out of range 0..65536");
    Bytes missingElements = ExpectedRootProgress();
    // Read low byte first this is 0x00010000, or 65536, exactly the greatest length allowed. It
    // therefore passes the range check and is refused at 194, where the elements begin, for lack
    // of data.
    std::copy_n(Hex("00000100").begin(), 4, missingElements.begin() + 189);  // 65536 elements, 20 bytes there
    EXPECT_EQ(Nrbf::Read(missingElements).error, "offset 194: unexpected end of data in array elements");
}

TEST(PersistenceNrbf, AcceptsOtherLibraryAndTypeNamesAndIds) {
    const std::string longType(200, 'T');                                    // a two-byte length prefix: C8 01
    // The ids are unlike the ones our writer uses, but agree among themselves: the header and the
    // class share 7, the library is 9 in both places, and the member reference and the array are
    // both 12. 0000C0BF is -1.5f.
    const Bytes other = Cat({Hex("00 07000000 FFFFFFFF 01000000 00000000"),  // root id 7
                             Hex("0C 09000000 1F"), Text("OtherGame.Data, Version=3.1.0.0"),     // library 9
                             Hex("05 07000000 C8 01"), Text(longType), Hex("03000000"),          //
                             Hex("09"), Text("BestDepth"), Hex("05"), Text("Stars"), Hex("0F"),  //
                             Text("ParameterLevels"), Hex("00 00 07 0B 08 08 09000000"),         //
                             Hex("0000C0BF 03000000 09 0C000000"),                               // array 12
                             Hex("0F 0C000000 05000000 08"),                                     //
                             Hex("05000000 04000000 03000000 02000000 01000000 0B")});
    const auto read = Nrbf::Read(other);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.record.libraryName, "OtherGame.Data, Version=3.1.0.0");
    EXPECT_EQ(read.record.typeName, longType);
    RootProgress root;
    std::string error;
    // Decoding goes by members and their types; a foreign library or type name does not stop it.
    ASSERT_TRUE(SaveSystem::Decode(other, root, error)) << error;
    EXPECT_EQ(root.BestDepth, -1.5f);
    EXPECT_EQ(root.Stars, 3);
    EXPECT_THAT(root.ParameterLevels, ::testing::ElementsAre(5, 4, 3, 2, 1));
}

TEST(PersistenceNrbf, ArraysMayFollowInAnyOrder) {
    constexpr engine::NrbfMember members[] = {{"a", NrbfKind::Int32Array}, {"b", NrbfKind::Int32Array}};
    const engine::NrbfSchema schema{"L", "T", members};
    const std::vector<NrbfValue> values{std::vector<std::int32_t>{1}, std::vector<std::int32_t>{2, 3}};
    const Bytes written = Nrbf::Write(schema, values);
    // The writer numbers the arrays 3 and 4 in member order, after the class with id 1 and the
    // library with id 2. Both references come first and the two array records follow.
    EXPECT_EQ(written,
              Cat({Header, Hex("0C 02000000 01"), Text("L"), Hex("05 01000000 01"), Text("T"), Hex("02000000 01"),
                   Text("a"), Hex("01"), Text("b"), Hex("07 07 08 08 02000000"), Hex("09 03000000 09 04000000"),
                   Hex("0F 03000000 01000000 08 01000000"), Hex("0F 04000000 02000000 08 02000000 03000000 0B")}));

    // The same stream with the array records exchanged: the references still read 3 then 4, but
    // the record for 4 comes first.
    const Bytes swapped =
        Cat({Header, Hex("0C 02000000 01"), Text("L"), Hex("05 01000000 01"), Text("T"), Hex("02000000 01"), Text("a"),
             Hex("01"), Text("b"), Hex("07 07 08 08 02000000"), Hex("09 03000000 09 04000000"),
             Hex("0F 04000000 02000000 08 02000000 03000000"), Hex("0F 03000000 01000000 08 01000000 0B")});
    const auto read = Nrbf::Read(swapped, &schema);
    ASSERT_TRUE(read.ok) << read.error;
    // Arrays are matched to members by id, so the values come back in member order and not in the
    // order of the stream.
    EXPECT_EQ(read.record.values, values);

    Bytes unreferenced = swapped;
    // Turns the array's id from 4 into 5. Neither member refers to 5, so the record belongs to
    // nothing and the stream is refused.
    unreferenced[58] = 0x05;  // the id of the first array record
    EXPECT_THAT(Nrbf::Read(unreferenced).error, HasSubstr("array object id 5 is not referenced by any member"));
}

// ---- atomic files

TEST_F(PersistenceFixture, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    const fs::path file = folder / "a.bin";
    ASSERT_TRUE(AtomicFile::Write(file, Hex("01 02 03")).ok);
    // Shorter than the first write, so a byte left over from the old contents would show.
    ASSERT_TRUE(AtomicFile::Write(file, Hex("04 05")).ok);
    EXPECT_EQ(ReadAll(file), Hex("04 05"));
    EXPECT_EQ(FilesIn(folder), std::vector<fs::path>{file});
    // The limit is inclusive: a two-byte file may be read with a limit of 2.
    const auto read = AtomicFile::Read(file, 2);
    EXPECT_TRUE(read.Ok());
    EXPECT_EQ(read.bytes, Hex("04 05"));
}

TEST_F(PersistenceFixture, AFailedWriteLeavesTheOldFile) {
    const fs::path file = folder / "a.bin";
    WriteAll(file, "old contents");
    // The file size limit makes the write fail halfway, whoever runs the test; the writer turns the signal
    // that the limit raises into a failed write.
    rlimit previous{};
    // Kept so that it can be restored. The limit applies to the whole process, including whatever
    // the test framework writes.
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    // Lowers the soft limit to 4 bytes and leaves the hard one alone, which is what allows it to
    // be raised again. The 64 bytes written below cannot fit.
    small.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &small);
    const auto result = AtomicFile::Write(file, Bytes(64, 0xAB));
    // Restored before any check runs, so that no later write in the process meets the limit.
    setrlimit(RLIMIT_FSIZE, &previous);

    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, HasSubstr(file.string()));
    EXPECT_EQ(ReadAll(file), Text("old contents"));
    EXPECT_EQ(FilesIn(folder), std::vector<fs::path>{file});

    // A missing parent folder is an error; the writer does not create it.
    const auto nowhere = AtomicFile::Write(folder / "missing" / "a.bin", Hex("01"));
    EXPECT_FALSE(nowhere.ok);
    EXPECT_THAT(nowhere.error, HasSubstr("missing"));
}

TEST_F(PersistenceFixture, ReadsRefuseBigFilesAndTellMissingOnes) {
    const fs::path file = folder / "a.bin";
    WriteAll(file, Bytes(11, 1));
    // 11 bytes against a limit of 10. A file that is too large yields no bytes at all instead of
    // the first 10, so a caller cannot mistake a part for the whole.
    EXPECT_EQ(AtomicFile::Read(file, 10).status, AtomicFile::ReadStatus::TooLarge);
    EXPECT_TRUE(AtomicFile::Read(file, 10).bytes.empty());
    EXPECT_EQ(AtomicFile::Read(file, 11).bytes.size(), 11u);
    EXPECT_EQ(AtomicFile::Read(folder / "none", 10).status, AtomicFile::ReadStatus::Missing);
    // A folder exists but cannot be read as a file, which is reported as Failed and kept apart
    // from Missing.
    EXPECT_EQ(AtomicFile::Read(folder, 10).status, AtomicFile::ReadStatus::Failed);
}

TEST_F(PersistenceFixture, CallsThatKeepBeingInterruptedFailInsteadOfSpinning) {
    const fs::path file = folder / "a.bin";
    WriteAll(file, "old contents");
    // Sticky means that the read goes on being interrupted on each retry. The call has to give up
    // after a bounded number of tries, or this test would hang.
    engine::IoFaults::Arm(engine::IoFaults::Step::Read, 1, EINTR, /*sticky=*/true);
    const auto read = AtomicFile::Read(file, 100);
    EXPECT_EQ(read.status, AtomicFile::ReadStatus::Failed);
    EXPECT_THAT(read.error, HasSubstr(file.string()));

    engine::IoFaults::Arm(engine::IoFaults::Step::Write, 1, EINTR, /*sticky=*/true);
    EXPECT_FALSE(AtomicFile::Write(file, Hex("01 02")).ok);
    // The interrupted write gave up before the new bytes took the file's place.
    EXPECT_EQ(ReadAll(file), Text("old contents"));

    // A few interruptions are only retried.
    engine::IoFaults::Arm(engine::IoFaults::Step::Read, 1, EINTR);
    // Without the sticky flag the interruption passes, and the retry reads the file as usual.
    EXPECT_TRUE(AtomicFile::Read(file, 100).Ok());
}

TEST_F(PersistenceFixture, MoveAsideKeepsTheBytesUnderAFreeName) {
    const fs::path file = folder / "player_x.data";
    // 2024-03-05 06:07:08 UTC
    const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1709618828));
    std::vector<fs::path> moved;
    for (int i = 0; i < 3; ++i) {
        WriteAll(file, "bad " + std::to_string(i));
        // The time is passed in and is the same on each round, so the names collide and the second
        // and third file get the suffixes -1 and -2.
        const auto result = AtomicFile::MoveAside(file, when);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(ReadAll(result.newPath), Text("bad " + std::to_string(i)));
        moved.push_back(result.newPath.filename());
    }
    EXPECT_EQ(moved,
              (std::vector<fs::path>{"player_x.data.corrupt-20240305-060708", "player_x.data.corrupt-20240305-060708-1",
                                     "player_x.data.corrupt-20240305-060708-2"}));
    // The last round moved the file away, so there is nothing left to move and the call reports
    // failure.
    EXPECT_FALSE(AtomicFile::MoveAside(file).ok);
}

// Builds one journal line for renaming temp to target, recording the given bytes. They need not be
// what the temporary really holds, and several cases below rest on that difference.
std::string Line(const std::string& temp, const std::string& target, std::string_view bytes) {
    return AtomicFile::JournalLine(temp, target, Text(bytes));
}

TEST_F(PersistenceFixture, APendingChangeIsFinishedOnlyWithTheBytesItRecorded) {
    const fs::path a = folder / "a.data", b = folder / "b.data", journal = folder / "change.pending";
    // The only files the journal may change. A record naming another target, such as
    // preferences.json, is not carried out.
    const fs::path targets[] = {a, b};
    struct Case {
        const char* what;
        std::string record;  // the journal's lines
        Bytes expectA;       // a.data afterwards
        Bytes expectB;
        bool keptAside = false;  // the journal is no record: moved aside
        bool renamedB = false;   // b.data.tmp-222222 went into place before the crash
    };
    // The order in which a change of two files is recorded. In the case where b was renamed
    // already, its temporary is gone but b.data holds the recorded bytes, so that step counts as
    // done.
    const std::string both =
        Line("a.data.tmp-111111", "a.data", "new a") + Line("b.data.tmp-222222", "b.data", "new b");
    // "new A" and "new a" have the same size, so only the checksum tells them apart, while
    // "planted" already differs in size. With the missing temporary b.data is still "old b", so
    // a.data must stay old too, although its own part could be finished. In the cut record the two
    // names take 17 + 6 characters, so 25 keep little beyond them.
    const Case cases[] = {
        {"a recorded rename", Line("a.data.tmp-111111", "a.data", "new a"), Text("new a"), Text("old b")},
        {"both renames", both, Text("new a"), Text("new b")},
        {"both, one of them renamed already", both, Text("new a"), Text("new b"), false, true},
        {"a temporary of another file", Line("b.data.tmp-222222", "a.data", "new b"), Text("old a"), Text("old b")},
        {"a file that is not ours", Line("a.data.tmp-111111", "preferences.json", "new a"), Text("old a"),
         Text("old b")},
        {"a path outside the folder", Line("../a.data.tmp-111111", "a.data", "new a"), Text("old a"), Text("old b")},
        {"no record at all", "", Text("old a"), Text("old b")},
        // Bytes it did not write never replace a save, and a change is whole or not at all.
        {"a temporary that is not what was written", Line("a.data.tmp-111111", "a.data", "planted"), Text("old a"),
         Text("old b")},
        {"a temporary of the recorded size with other bytes", Line("a.data.tmp-111111", "a.data", "new A"),
         Text("old a"), Text("old b")},
        {"one temporary missing and its file not what was written",
         Line("a.data.tmp-111111", "a.data", "new a") + Line("b.data.tmp-999999", "b.data", "new b"), Text("old a"),
         Text("old b")},
        {"a record without sizes and checksums", "a.data.tmp-111111\ta.data\n", Text("old a"), Text("old b"), true},
        {"a record cut short", Line("a.data.tmp-111111", "a.data", "new a").substr(0, 25), Text("old a"), Text("old b"),
         true},
        {"garbage", "\x01\x02 not a record\n", Text("old a"), Text("old b"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an emptied folder, so that temporaries and kept journals from the
        // case before do not count.
        for (const fs::path& file : FilesIn(folder)) fs::remove(file);
        WriteAll(a, "old a");
        WriteAll(b, c.renamedB ? "new b" : "old b");
        WriteAll(folder / "a.data.tmp-111111", "new a");
        if (!c.renamedB) WriteAll(folder / "b.data.tmp-222222", "new b");
        // A temporary of the journal itself, as a crash while recording would leave it. It was
        // never put in place, so it has to be swept away and not obeyed.
        WriteAll(folder / "change.pending.tmp-333333", "half a record");
        if (!c.record.empty()) WriteAll(journal, c.record);
        std::string error;
        // Success here means that the folder was brought to a settled state. It is also returned
        // when the record is refused and nothing is renamed.
        ASSERT_TRUE(AtomicFile::CompletePending(journal, targets, error)) << error;
        EXPECT_EQ(ReadAll(a), c.expectA);
        EXPECT_EQ(ReadAll(b), c.expectB);
        std::vector<fs::path> left = FilesIn(folder);
        if (c.keptAside) {
            // Sorted by name the kept journal comes last, after a.data and b.data, so it is entry
            // 2. It is removed from the list so that the final comparison serves all cases.
            ASSERT_EQ(left.size(), 3u);
            EXPECT_THAT(left[2].filename().string(), ::testing::StartsWith("change.pending.corrupt-"));
            EXPECT_EQ(ReadAll(left[2]), Text(c.record));
            left.pop_back();
        }
        EXPECT_EQ(left, (std::vector<fs::path>{a, b}));  // no record, no temporaries
    }
}

TEST_F(PersistenceFixture, APendingChangeTrustsNoPlantedTemporary) {
    const fs::path a = folder / "a.data", journal = folder / "change.pending";
    const fs::path targets[] = {a};
    // Plays the part of the check that bytes are a readable save: here they are if they begin with
    // 'n'. It looks at the first byte without testing for emptiness, so the cases must record at
    // least one byte.
    const auto decodes = [](const fs::path&, std::span<const std::uint8_t> bytes) { return bytes[0] == 'n'; };
    struct Case {
        const char* what;
        std::function<void(const fs::path& temp)> plant;
        std::string bytes;  // recorded for the temporary
        const char* expectA;
    };
    // Apart from "junk", each temporary shows the recorded bytes and passes the decoding check.
    // The two links are refused for being links, since their contents could still be changed or
    // read through another name.
    const Case cases[] = {
        {"its own temporary", [](const fs::path& temp) { WriteAll(temp, "new a"); }, "new a", "new a"},
        {"bytes that match but do not decode", [](const fs::path& temp) { WriteAll(temp, "junk"); }, "junk", "old a"},
        {"a hard link to another file",
         [&](const fs::path& temp) {
             WriteAll(folder / "elsewhere", "new a");
             fs::create_hard_link(folder / "elsewhere", temp);
         },
         "new a", "old a"},
        {"a symbolic link",
         [&](const fs::path& temp) {
             WriteAll(folder / "elsewhere", "new a");
             fs::create_symlink(folder / "elsewhere", temp);
         },
         "new a", "old a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::path& file : FilesIn(folder)) fs::remove(file);
        WriteAll(a, "old a");
        c.plant(folder / "a.data.tmp-111111");
        WriteAll(journal, Line("a.data.tmp-111111", "a.data", c.bytes));
        std::string error;
        ASSERT_TRUE(AtomicFile::CompletePending(journal, targets, decodes, error)) << error;
        EXPECT_EQ(ReadAll(a), Text(c.expectA));
        EXPECT_FALSE(fs::exists(journal));
        // symlink_status looks at the link itself, so a link left behind is noticed even if its
        // target has gone.
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "a.data.tmp-111111")));
    }
}

TEST_F(PersistenceFixture, AJournalThatIsNoFileIsKeptAsideAndSavesGoOn) {
    const fs::path a = folder / "a.data", b = folder / "b.data", journal = folder / "change.pending";
    const fs::path targets[] = {a, b};
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a folder");
        // remove_all, because the round before leaves a journal kept aside that is itself a
        // folder.
        for (const fs::path& file : FilesIn(folder)) fs::remove_all(file);
        WriteAll(a, "old a");
        WriteAll(folder / "a.data.tmp-111111", "new a");
        if (fifo) {
            // Opening a FIFO for reading normally blocks until a writer appears, so the journal's
            // file type matters before its contents are read.
            ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0);
        } else {
            fs::create_directory(journal);
        }
        engine::LogCapture log;
        std::string error;
        ASSERT_TRUE(AtomicFile::CompletePending(journal, targets, error)) << error;
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_EQ(ReadAll(a), Text("old a"));
        // Later changes of both files are no longer blocked.
        const Bytes newA = Text("newer a"), newB = Text("newer b");
        const AtomicFile::FileBytes files[] = {{a, newA}, {b, newB}};
        // Uses the same journal path as before, which works only because the odd entry was moved
        // out of the way.
        ASSERT_TRUE(AtomicFile::WriteTogether(files, journal).ok);
        EXPECT_EQ(ReadAll(a), newA);
        EXPECT_EQ(ReadAll(b), newB);
        const std::vector<fs::path> left = FilesIn(folder);
        // Three entries: both files and the journal kept aside. The stale a.data.tmp-111111 is
        // gone, and the new change left neither a journal nor temporaries.
        ASSERT_EQ(left.size(), 3u);
        EXPECT_THAT(left[2].filename().string(), ::testing::StartsWith("change.pending.corrupt-"));
    }
}

// ---- save files

TEST_F(PersistenceFixture, FirstLaunchGivesTheFreshRecords) {
    engine::LogCapture log;
    // Filled with values unlike the defaults, so it can be seen whether a call left the record
    // alone or replaced it.
    PlayerProgress player{99, 99};
    RootProgress root{5, 5, {9, 9, 9, 9, 9}};
    EXPECT_FALSE(SaveSystem::TryLoadData(player));
    EXPECT_EQ(player.Money, 99);  // untouched
    // Unlike TryLoadData, this always leaves a usable record: with no file it assigns the given
    // default, whose Level is 1 and not 0.
    SaveSystem::LoadDataOrDefault(player, PlayerProgress{});
    SaveSystem::LoadDataOrDefault(root, RootProgress{});
    EXPECT_EQ(player.Money, 0);
    EXPECT_EQ(player.Level, 1);
    EXPECT_EQ(root.BestDepth, 0.0f);
    EXPECT_EQ(root.Stars, 0);
    EXPECT_THAT(root.ParameterLevels, ::testing::Each(1));
    // A missing save is normal on a first launch: loading neither logs anything nor creates a
    // file.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(FilesIn(folder).empty());
}

TEST_F(PersistenceFixture, RecordsSurviveInTheirFiles) {
    // The file name is "player_" followed by the record type's name in lower case.
    EXPECT_EQ(SaveSystem::PathOf<PlayerProgress>(), folder / "player_playerprogress.data");
    EXPECT_EQ(SaveSystem::PathOf<RootProgress>(), folder / "player_rootprogress.data");
    ASSERT_TRUE(SaveSystem::SaveData(PlayerProgress{1234, 7}));
    ASSERT_TRUE(SaveSystem::SaveData(RootProgress{12.5f, 2, {1, 2, 3, 4, 5}}));
    EXPECT_EQ(ReadAll(folder / "player_playerprogress.data"), ExpectedPlayerProgress());
    EXPECT_EQ(ReadAll(folder / "player_rootprogress.data"), ExpectedRootProgress());

    PlayerProgress player;
    RootProgress root;
    SaveSystem::LoadDataOrDefault(player, PlayerProgress{});
    SaveSystem::LoadDataOrDefault(root, RootProgress{});
    EXPECT_EQ(player.Money, 1234);
    EXPECT_EQ(player.Level, 7);
    EXPECT_EQ(root.BestDepth, 12.5f);
    EXPECT_THAT(root.ParameterLevels, ::testing::ElementsAre(1, 2, 3, 4, 5));
}

TEST_F(PersistenceFixture, UnreadableSavesAreKeptAsideAndTheDefaultUsed) {
    const Bytes whole = ExpectedRootProgress();
    // 100 bytes end inside the type name, which runs from offset 92 to 125.
    const Bytes truncated(whole.begin(), whole.begin() + 100);
    // Three ways to be unreadable: cut short, a valid stream of the other record, and one byte
    // over the size limit.
    for (const Bytes& bad : {truncated, ExpectedPlayerProgress(), Bytes(SaveSystem::MaxFileBytes + 1, 0)}) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path file = folder / "player_rootprogress.data";
        WriteAll(file, bad);

        engine::LogCapture log;
        RootProgress root;
        SaveSystem::LoadDataOrDefault(root, RootProgress{});
        EXPECT_EQ(root.Stars, 0);
        const std::vector<fs::path> files = FilesIn(folder);
        ASSERT_EQ(files.size(), 1u);
        // The folder held nothing else, so the name is free and carries no numbered suffix.
        EXPECT_THAT(files[0].filename().string(),
                    MatchesRegex("player_rootprogress\\.data\\.corrupt-[0-9]{8}-[0-9]{6}"));
        EXPECT_EQ(ReadAll(files[0]), bad);
        ASSERT_EQ(log.ErrorCount(), 1);
        // The message must name both the save and the place it was moved to, so that a player's
        // data can be found again.
        EXPECT_THAT(log.Lines()[0].text, HasSubstr(file.string()));
        EXPECT_THAT(log.Lines()[0].text, HasSubstr(files[0].string()));

        // The next save writes a fresh file next to the kept one.
        ASSERT_TRUE(SaveSystem::SaveData(root));
        EXPECT_EQ(FilesIn(folder).size(), 2u);
    }
}

TEST_F(PersistenceFixture, AFailedSaveIsLoggedAndTouchesNothing) {
    // A folder that is not empty cannot be replaced by renaming a file onto it, so the save fails
    // whichever user runs the test.
    fs::create_directories(folder / "player_playerprogress.data" / "inside");  // a folder in the way
    engine::LogCapture log;
    EXPECT_FALSE(SaveSystem::SaveData(PlayerProgress{5, 5}));
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_THAT(log.Lines()[0].text, HasSubstr("player_playerprogress.data"));
    EXPECT_TRUE(fs::is_directory(folder / "player_playerprogress.data" / "inside"));
    // The folder in the way is the one entry left, so the failed save removed its temporary.
    EXPECT_EQ(FilesIn(folder).size(), 1u);
}

TEST(PersistenceSeeds, CommittedSeedFilesAreValidSaves) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(ROOTWARD_TEST_DATA_DIR) / "saves")) {
        const Bytes bytes = ReadAll(entry.path());
        PlayerProgress player;
        RootProgress root;
        std::string error;
        // A seed may be either record, so it is tried as PlayerProgress first and as RootProgress
        // if that fails.
        EXPECT_TRUE(SaveSystem::Decode(bytes, player, error) || SaveSystem::Decode(bytes, root, error)) << entry.path();
        ++count;
    }
    // Without this an empty folder would pass, since the loop would check nothing.
    EXPECT_GE(count, 2);
}

// ---- data folder

class PersistenceDataFolder : public PersistenceFixture {
protected:
    // The environment as it was before the test. An empty optional stands for a variable that was
    // not set, which differs from one set to an empty string.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;

    void SetUp() override {
        PersistenceFixture::SetUp();
        // The base fixture has just set an override, which would win over the variables under
        // test.
        engine::DataFolder::ClearOverride();
        for (const char* name : {"ROOTWARD_DATA_DIR", "XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // Copied into a string, because the pointer from getenv may become invalid once the
            // variable is changed.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        PersistenceFixture::TearDown();
    }
    // No value unsets the variable, while an empty path sets it to an empty string; the cases
    // below need both.
    static void Set(const char* name, const std::optional<fs::path>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
};

TEST_F(PersistenceDataFolder, ResolvesInOrderAndCreatesTheFolder) {
    struct Case {
        std::optional<fs::path> override, dataDir, xdg, home;
        fs::path expected;
    };
    const fs::path f = folder;
    // Each case drops the winner of an earlier one. The override and ROOTWARD_DATA_DIR are used as
    // they are, while the other two get "rootward/Rootward" appended. An empty variable counts as
    // unset, and a relative XDG_DATA_HOME is passed over in favour of HOME.
    const Case cases[] = {
        {f / "o", f / "d", f / "x", f / "h", f / "o"},
        {std::nullopt, f / "d", f / "x", f / "h", f / "d"},
        {std::nullopt, std::nullopt, f / "x", f / "h", f / "x" / "rootward" / "Rootward"},
        {std::nullopt, "", "", f / "h", f / "h" / ".local" / "share" / "rootward" / "Rootward"},
        {std::nullopt, std::nullopt, "relative/xdg", f / "h", f / "h" / ".local" / "share" / "rootward" / "Rootward"},
    };
    for (const Case& c : cases) {
        Set("ROOTWARD_DATA_DIR", c.dataDir);
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        if (c.override) {
            engine::DataFolder::SetOverride(*c.override);
        } else {
            engine::DataFolder::ClearOverride();
        }
        // The path follows the environment set just above; a result remembered from the case
        // before would fail here.
        EXPECT_EQ(engine::DataFolder::Path(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.expected;
    }
}

// ---- stored preferences

TEST_F(PersistenceFixture, PreferencesAreTypedValuesByKey) {
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_EQ(Preferences::GetInt("a", 7), 7);
    EXPECT_EQ(Preferences::GetFloat("a", 0.5f), 0.5f);
    EXPECT_EQ(Preferences::GetString("a", "none"), "none");

    Preferences::SetInt("a", 3);
    Preferences::SetFloat("b", 2.5f);
    Preferences::SetString("c", "开始");
    EXPECT_TRUE(Preferences::HasKey("a"));
    EXPECT_EQ(Preferences::GetInt("a"), 3);
    EXPECT_EQ(Preferences::GetFloat("b"), 2.5f);
    EXPECT_EQ(Preferences::GetString("c"), "开始");
    // Another type reads as the default; setting another type replaces the value.
    EXPECT_EQ(Preferences::GetInt("b", -1), -1);
    EXPECT_EQ(Preferences::GetFloat("a", -1), -1);
    EXPECT_EQ(Preferences::GetString("a", "x"), "x");
    // The key held an int until now. Setting a string replaces both value and type, so the int
    // read below falls back to its default.
    Preferences::SetString("a", "now text");
    EXPECT_EQ(Preferences::GetInt("a", -1), -1);
    EXPECT_EQ(Preferences::GetString("a"), "now text");

    Preferences::DeleteKey("a");
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_TRUE(Preferences::HasKey("b"));
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_FALSE(Preferences::HasKey("c"));
    EXPECT_TRUE(Preferences::Save());  // in memory only: nothing to write
    EXPECT_TRUE(FilesIn(folder).empty());
}

TEST_F(PersistenceFixture, PreferencesRefuseWhatTheFileCouldNotHold) {
    engine::LogCapture log;
    Preferences::SetInt("", 1);
    // One byte over the limit for keys; the string further down is one byte over the limit for
    // values.
    Preferences::SetInt(std::string(Preferences::MaxKeyBytes + 1, 'k'), 1);
    Preferences::SetFloat("nan", NAN);
    Preferences::SetFloat("inf", INFINITY);
    Preferences::SetString("long", std::string(Preferences::MaxStringBytes + 1, 's'));
    // One error for each of the five refused calls: an empty key, a key too long, two numbers that
    // are not finite and a string too long.
    EXPECT_EQ(log.ErrorCount(), 5);
    EXPECT_FALSE(Preferences::HasKey("nan"));
    EXPECT_FALSE(Preferences::HasKey("inf"));
    EXPECT_FALSE(Preferences::HasKey("long"));
}

TEST_F(PersistenceFixture, PreferencesPersistOnlyWhenSaved) {
    const fs::path file = folder / "preferences.json";
    Preferences::Open(file);
    EXPECT_FALSE(Preferences::HasKey("settings-soundEnabled"));  // first launch
    EXPECT_EQ(Preferences::GetInt("settings-soundEnabled", 1), 1);
    EXPECT_TRUE(Preferences::Save());
    EXPECT_FALSE(fs::exists(file));  // nothing changed, nothing written

    Preferences::SetInt("settings-soundEnabled", 0);
    Preferences::SetFloat("speed", 0.1f);
    // A subnormal number, which the file's text form must carry without rounding it to zero.
    Preferences::SetFloat("tiny", FLT_MIN / 8);
    Preferences::SetInt("min", INT_MIN);
    Preferences::SetString("game_version", "1.0.3");
    EXPECT_FALSE(fs::exists(file));  // setters stay in memory
    EXPECT_TRUE(Preferences::Save());
    EXPECT_TRUE(fs::exists(file));

    // Removing the file turns it into a detector: if it reappears, something was written.
    fs::remove(file);
    Preferences::SetInt("settings-soundEnabled", 0);  // the same value: still nothing to write
    EXPECT_TRUE(Preferences::Save());
    EXPECT_FALSE(fs::exists(file));
    // Deleting a key counts as a change, so Close has something to write and the file comes back
    // with all remaining values.
    Preferences::DeleteKey("min");
    Preferences::Close();  // saves
    ASSERT_TRUE(fs::exists(file));

    Preferences::Open(file);
    EXPECT_EQ(Preferences::GetInt("settings-soundEnabled", 1), 0);
    // Exact equality on purpose: the text in the file needs enough digits to give back the same
    // float.
    EXPECT_EQ(Preferences::GetFloat("speed"), 0.1f);
    EXPECT_EQ(Preferences::GetFloat("tiny"), FLT_MIN / 8);
    EXPECT_FALSE(Preferences::HasKey("min"));
    EXPECT_EQ(Preferences::GetString("game_version"), "1.0.3");
}

TEST_F(PersistenceFixture, PreferencesKeepTheirValuesWhenTheWriteFails) {
    // The folder "later" does not exist yet, so writing the file fails until the test creates it.
    const fs::path file = folder / "later" / "preferences.json";
    Preferences::Open(file);
    Preferences::SetInt("k", 1);
    engine::LogCapture log;
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(log.ErrorCount(), 1);
    fs::create_directories(folder / "later");
    EXPECT_TRUE(Preferences::Save());  // still pending, written now
    // Drops what is held in memory, so the value checked below can only come from the file.
    Preferences::ResetForTests();
    Preferences::Open(file);
    EXPECT_EQ(Preferences::GetInt("k"), 1);
}

TEST_F(PersistenceFixture, AfterAFailedWriteTheNextChangeIsWrittenAgain) {
    const fs::path file = folder / "later" / "preferences.json";
    Preferences::Open(file);
    Preferences::SetInt("k", 1);
    engine::LogCapture log;
    EXPECT_FALSE(Preferences::SaveChanges());
    fs::create_directories(folder / "later");
    EXPECT_FALSE(Preferences::SaveChanges());  // nothing new: the end of a frame does not retry
    EXPECT_FALSE(fs::exists(file));
    // A new change makes SaveChanges try again. Save differs from it: the test above shows Save
    // retrying with no new change.
    Preferences::SetInt("k", 2);
    EXPECT_TRUE(Preferences::SaveChanges());
    Preferences::SetInt("k", 3);  // and later changes go on being written
    EXPECT_TRUE(Preferences::SaveChanges());
    // Only the first attempt logged an error; the call that declined to retry returned false
    // without another message.
    EXPECT_EQ(log.ErrorCount(), 1);
    Preferences::ResetForTests();
    Preferences::Open(file);
    EXPECT_EQ(Preferences::GetInt("k"), 3);
}

TEST_F(PersistenceFixture, CorruptPreferencesAreKeptAsideAndStartEmpty) {
    // The ways a file can be wrong: not JSON, not an object, an unknown format number, and values
    // that do not fit their type. 2147483648 is one more than the largest int and 1e39 is above
    // the largest float. The brackets test very deep nesting, and the last text is one byte over
    // the size limit.
    const std::string bad[] = {
        "not json",
        "[]",
        R"({"format": 2, "entries": {}})",
        R"({"format": 1, "entries": {"k": {"type": "int", "value": 1.5}}})",
        R"({"format": 1, "entries": {"k": {"type": "int", "value": 2147483648}}})",
        R"({"format": 1, "entries": {"k": {"type": "float", "value": 1e39}}})",
        R"({"format": 1, "entries": {"k": {"type": "bool", "value": true}}})",
        R"({"format": 1, "entries": {"": {"type": "int", "value": 1}}})",
        std::string(100000, '['),
        std::string(Preferences::MaxFileBytes + 1, ' '),
    };
    const fs::path file = folder / "preferences.json";
    for (const std::string& text : bad) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteAll(file, text);
        engine::LogCapture log;
        Preferences::Open(file);
        // Shows at most 80 characters of the text, as the last two are very long.
        EXPECT_FALSE(Preferences::HasKey("k")) << text.substr(0, 80);
        ASSERT_EQ(log.ErrorCount(), 1) << text.substr(0, 80);
        EXPECT_THAT(log.Lines()[0].text, HasSubstr(file.string()));
        const std::vector<fs::path> files = FilesIn(folder);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_THAT(files[0].filename().string(), StartsWith("preferences.json.corrupt-"));
        EXPECT_EQ(ReadAll(files[0]), Text(text));

        // After the bad file is set aside the preferences must work as on a first launch, so
        // closing them writes a new file under the old name.
        Preferences::SetInt("k", 2);
        Preferences::Close();
        EXPECT_EQ(FilesIn(folder).size(), 2u);  // a fresh file beside the kept one
    }
}

// ---- the save tool

int RunTool(std::vector<std::string> args, std::string& out, std::string& err) {
    // The program's name takes the first place, where main would find it.
    args.insert(args.begin(), "rootward");
    // The pointers lead into the strings of args, which therefore must not grow or change after
    // this point.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Runs the tool's command line within this process. Both output streams are captured around
    // the call and handed back, replacing what out and err held.
    const int status = app::RunCommandLine(static_cast<int>(argv.size()), argv.data());
    out = ::testing::internal::GetCapturedStdout();
    err = ::testing::internal::GetCapturedStderr();
    return status;
}

TEST_F(PersistenceFixture, SaveToolWritesAndDumpsBothRecords) {
    const std::string player = (folder / "p.data").string();
    const std::string root = (folder / "r.data").string();
    std::string out, err;
    EXPECT_EQ(RunTool({"save", "write", "playerprogress", player, "--money", "1234", "--level", "7"}, out, err), 0);
    // The tool must produce the same bytes as the game's own save code, so it is held to the same
    // hand-written stream.
    EXPECT_EQ(ReadAll(player), ExpectedPlayerProgress());
    EXPECT_EQ(RunTool({"save", "write", "rootprogress", root, "--best-depth", "12.5", "--stars", "2", "--levels",
                       "1,2,3,4,5"},
                      out, err),
              0);
    EXPECT_EQ(ReadAll(root), ExpectedRootProgress());

    ASSERT_EQ(RunTool({"save", "dump", root}, out, err), 0);
    // Parsing all of the output shows that the dump is a single JSON document with no other text
    // around it.
    const auto json = nlohmann::json::parse(out);
    EXPECT_EQ(json["record"], "RootProgress");
    EXPECT_EQ(json["values"]["BestDepth"], 12.5);
    EXPECT_EQ(json["values"]["ParameterLevels"], nlohmann::json({1, 2, 3, 4, 5}));
    EXPECT_EQ(json["type"], "Rootward.RootManager+RootProgress");
}

TEST_F(PersistenceFixture, SaveToolFailsWithOneLine) {
    const fs::path truncated = folder / "t.data";
    const Bytes whole = ExpectedPlayerProgress();
    // 143 bytes end just before the member types, so the dump has to fail at offset 143.
    WriteAll(truncated, Bytes(whole.begin(), whole.begin() + 143));
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"save", "dump", truncated.string()}, "offset 143: unexpected end of data in binary type"},
        {{"save", "dump", (folder / "none").string()}, "no such file"},
        {{"save", "write", "playerprogress", (folder / "x").string(), "--money", "12x"}, "--money"},
        {{"save", "write", "rootprogress", (folder / "x").string(), "--levels", "1,2,3"}, "exactly 5"},
        {{"save", "write", "rootprogress", (folder / "x").string(), "--best-depth", "inf"}, "finite"},
    };
    for (const Case& c : cases) {
        std::string out, err;
        EXPECT_EQ(RunTool(c.args, out, err), 1) << c.error;
        EXPECT_THAT(err, HasSubstr(c.error));
        // Exactly one line break: the error is a single line, with no usage text after it.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // The refused write commands name this file. Their arguments are rejected before anything is
    // written, so it must not exist.
    EXPECT_FALSE(fs::exists(folder / "x"));
}

}  // namespace
}  // namespace rw::test
