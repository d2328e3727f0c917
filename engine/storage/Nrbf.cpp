/*
 * Turns one record of numbers and Int32 arrays into a binary stream and back. Write checks the
 * values against the schema, then emits header, library, class, values and arrays through
 * StreamWriter. Read hands the bytes to a RecordDecoder, whose steps follow the same order because
 * the later ones use ids, counts and kinds stored by the earlier. Arrays take two stages in both
 * directions: a reference among the member values, then a record with the elements. Decoding
 * problems travel as a thrown ReadError and end up as text in the result, while bad arguments to
 * Write throw std::invalid_argument.
 */
#include "engine/storage/Nrbf.hpp"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace engine {
namespace {

// The values are the bytes on the stream, shared by Write and RecordDecoder, so they cannot be
// renumbered.
enum RecordType : std::uint8_t {
    SerializationHeader = 0,
    ClassWithMembersAndTypes = 5,
    MemberReference = 9,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ArraySinglePrimitive = 15,
};
enum BinaryType : std::uint8_t { Primitive = 0, PrimitiveArray = 7 };
enum PrimitiveType : std::uint8_t { Int32Type = 8, SingleType = 11 };

// Ids the writer hands out, with arrays counting up from 3, clear of the other two. The reader
// takes its ids from the stream, so these shape the output and not what can be read.
constexpr std::int32_t RootId = 1;
constexpr std::int32_t LibraryId = 2;
constexpr std::int32_t FirstArrayId = 3;

// ---- writing

class StreamWriter {
public:
    void Byte(std::uint8_t value) { _bytes.push_back(value); }
    void Int32(std::int32_t value) { UInt32(static_cast<std::uint32_t>(value)); }
    // Copies the bit pattern, so nothing is rounded and the sign of a zero survives.
    void Single(float value) { UInt32(std::bit_cast<std::uint32_t>(value)); }
    // Writes the byte count seven bits at a time, lowest first, with the top bit set while more
    // follow. 300 gives low 0x2C and leaves length 2, so the prefix is 0xAC 0x02. The do-while
    // makes an empty string write a single zero byte.
    void String(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        do {
            const auto low = static_cast<std::uint8_t>(length & 0x7F);
            length >>= 7;
            Byte(length ? static_cast<std::uint8_t>(low | 0x80) : low);
        } while (length);
        _bytes.insert(_bytes.end(), text.begin(), text.end());
    }
    // Moves the buffer out, so the writer is finished after this call.
    std::vector<std::uint8_t> Take() { return std::move(_bytes); }

private:
    void UInt32(std::uint32_t value) {
        // Shifting gives little-endian order on the stream whatever the machine's own byte order.
        for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(value >> shift));
    }
    std::vector<std::uint8_t> _bytes;
};

// Runs before the first byte is written, so a mismatch throws before any stream exists. The size
// limits also make Write's casts to std::int32_t lossless.
void CheckWritable(const NrbfSchema& schema, std::span<const NrbfValue> values) {
    auto fail = [](const std::string& what) { throw std::invalid_argument("Nrbf::Write: " + what); };
    if (schema.members.size() > Nrbf::MaxMembers) fail("too many members");
    if (values.size() != schema.members.size()) fail("value count differs from the member count");
    if (schema.libraryName.size() > Nrbf::MaxStringBytes || schema.typeName.size() > Nrbf::MaxStringBytes)
        fail("name too long");
    for (std::size_t i = 0; i < values.size(); ++i) {
        const NrbfMember& member = schema.members[i];
        if (member.name.size() > Nrbf::MaxStringBytes) fail("member name too long");
        // NrbfValue's alternatives and the NrbfKind entries must stay in the same order, as this
        // compares their positions. Write takes the type codes from the schema but the encoding
        // from the value, so a mismatch let through here would give a stream that contradicts
        // itself.
        if (values[i].index() != static_cast<std::size_t>(member.kind))
            fail("member " + std::string(member.name) + " holds a value of another kind");
        if (const auto* array = std::get_if<std::vector<std::int32_t>>(&values[i])) {
            if (array->size() > Nrbf::MaxArrayLength) fail("array too long");
            if (member.arrayLength >= 0 && array->size() != static_cast<std::size_t>(member.arrayLength))
                fail("member " + std::string(member.name) + " needs " + std::to_string(member.arrayLength) +
                     " elements");
        }
    }
}

// ---- reading

struct ReadError {
    // Counted in bytes from the start of the stream.
    std::size_t offset;
    std::string message;
};

// Cursor over borrowed bytes, which must stay alive while it reads. Reads go through Need first,
// so _offset cannot pass the end; Remaining() relies on that, as its unsigned subtraction would
// wrap.
class StreamReader {
public:
    explicit StreamReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    std::size_t Offset() const { return _offset; }
    std::size_t Remaining() const { return _bytes.size() - _offset; }
    [[noreturn]] static void Fail(std::size_t offset, std::string message) {
        throw ReadError{offset, std::move(message)};
    }

    std::uint8_t Byte(const char* what) {
        Need(1, what);
        return _bytes[_offset++];
    }
    std::int32_t Int32(const char* what) {
        Need(4, what);
        std::uint32_t value = 0;
        // The cast to unsigned comes before the shift, since a byte of 0x80 or more moved up by 24
        // does not fit a signed int. The bytes 2C 01 00 00 give 0x2C + 0x100 = 300.
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(_bytes[_offset++]) << (8 * i);
        return static_cast<std::int32_t>(value);
    }
    float Single(const char* what) { return std::bit_cast<float>(Int32(what)); }

    /// A length-prefixed string of at most Nrbf::MaxStringBytes bytes.
    std::string String(const char* what) {
        const std::size_t start = _offset;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            // At seven bits a byte, five bytes are enough for a 32-bit length, so a sixth is
            // refused before it is read.
            if (i == 5) Fail(start, std::string("invalid length prefix of ") + what);
            const std::uint8_t part = Byte(what);
            // For 0xAC 0x02 this adds 44, then 2 << 7 = 256, which makes 300.
            length |= static_cast<std::uint32_t>(part & 0x7F) << (7 * i);
            if (!(part & 0x80)) {
                // The fifth byte may only carry the top bits of a non-negative 32-bit length.
                if (i == 4 && part > 0x07) Fail(start, std::string("invalid length prefix of ") + what);
                break;
            }
        }
        // Tested before Need, so an oversized length is reported as such at its prefix even when
        // the data also ends too soon.
        if (length > Nrbf::MaxStringBytes)
            Fail(start, std::string(what) + " length " + std::to_string(length) + " exceeds the limit of " +
                            std::to_string(Nrbf::MaxStringBytes) + " bytes");
        Need(length, what);
        std::string text(reinterpret_cast<const char*>(_bytes.data() + _offset), length);
        _offset += length;
        return text;
    }

    void RecordType(std::uint8_t expected) {
        const std::size_t at = _offset;
        const std::uint8_t found = Byte("record type");
        if (found != expected)
            Fail(at, "expected record type " + std::to_string(expected) + ", found " + std::to_string(found));
    }

private:
    void Need(std::size_t count, const char* what) const {
        // Nothing is consumed on failure, so the offset is where the missing bytes should have
        // begun.
        if (Remaining() < count) Fail(_offset, std::string("unexpected end of data in ") + what);
    }

    std::span<const std::uint8_t> _bytes;
    std::size_t _offset = 0;
};

/// Names from the stream go into one-line messages: control bytes are shown as \xNN.
std::string Quoted(std::string_view text) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string quoted = "\"";
    for (const char c : text) {
        // Through unsigned char, bytes from 0x80 up do not turn negative where char is signed, so
        // UTF-8 passes unchanged. A line feed becomes \x0A: high digit 0, low digit A.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            quoted += "\\x";
            quoted += Digits[byte >> 4];
            quoted += Digits[byte & 0xF];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// A kind needs both codes to fit: 0 with 8 is Int32, 0 with 11 is Single, 7 with 8 is an Int32
// array. An array of Single, 7 with 11, falls through to the failure. Fail does not return, so no
// value is needed after it.
NrbfKind KindOf(std::size_t at, const std::string& member, std::uint8_t binaryType, std::uint8_t primitiveType) {
    if (binaryType == Primitive && primitiveType == Int32Type) return NrbfKind::Int32;
    if (binaryType == Primitive && primitiveType == SingleType) return NrbfKind::Single;
    if (binaryType == PrimitiveArray && primitiveType == Int32Type) return NrbfKind::Int32Array;
    StreamReader::Fail(at,
                       "member " + Quoted(member) + ": unsupported primitive type " + std::to_string(primitiveType));
}

/// Decodes the records in stream order; each step fails with the offset of the offending field.
class RecordDecoder {
public:
    RecordDecoder(std::span<const std::uint8_t> bytes, const NrbfSchema* expected) : _in(bytes), _expected(expected) {}

    // Good for one call: the steps advance _in and fill _record, which is moved out at the end.
    NrbfRecord Decode() {
        ReadHeader();
        ReadLibrary();
        ReadClass();
        ReadValues();
        ReadArrays();
        _in.RecordType(MessageEnd);
        if (_in.Remaining() > 0)
            _in.Fail(_in.Offset(), std::to_string(_in.Remaining()) + " unexpected bytes after the message end");
        return std::move(_record);
    }

private:
    /// Reads an Int32 that must equal `required`.
    void Require(const char* what, std::int32_t required, const std::string& problem) {
        // Saved before the read, so the message points at the field and not behind it.
        const std::size_t at = _in.Offset();
        if (const std::int32_t found = _in.Int32(what); found != required)
            _in.Fail(at, problem + " " + std::to_string(found));
    }

    void ReadHeader() {
        _in.RecordType(SerializationHeader);
        _rootId = _in.Int32("root id");
        // Read only to move past it; any value is accepted.
        _in.Int32("header id");
        Require("major version", 1, "unsupported major version");
        Require("minor version", 0, "unsupported minor version");
    }

    void ReadLibrary() {
        _in.RecordType(BinaryLibrary);
        _libraryId = _in.Int32("library id");
        _record.libraryName = _in.String("library name");
    }

    void ReadClass() {
        _in.RecordType(ClassWithMembersAndTypes);
        // Ties the class record to the id that the header named as the root.
        Require("object id", _rootId, "the root id is " + std::to_string(_rootId) + ", the class object id is");
        _record.typeName = _in.String("type name");

        std::size_t at = _in.Offset();
        const std::int32_t memberCount = _in.Int32("member count");
        // The sign is tested first, as a negative count would turn into a huge std::size_t. The
        // upper bound keeps later indexes inside the member arrays of MaxMembers entries.
        if (memberCount < 0 || static_cast<std::size_t>(memberCount) > Nrbf::MaxMembers)
            _in.Fail(at, "member count " + std::to_string(memberCount) + " is out of range 0.." +
                             std::to_string(Nrbf::MaxMembers));
        _count = static_cast<std::size_t>(memberCount);
        if (_expected && _count != _expected->members.size())
            _in.Fail(at, "expected " + std::to_string(_expected->members.size()) + " members, found " +
                             std::to_string(_count));

        _record.memberNames.reserve(_count);
        for (std::size_t i = 0; i < _count; ++i) {
            at = _in.Offset();
            std::string name = _in.String("member name");
            // Compared position by position, so the right names in another order fail too.
            if (_expected && name != _expected->members[i].name)
                _in.Fail(at, "expected member " + Quoted(_expected->members[i].name) + ", found " + Quoted(name));
            const auto& names = _record.memberNames;
            if (std::find(names.begin(), names.end(), name) != names.end())
                _in.Fail(at, "duplicate member " + Quoted(name));
            _record.memberNames.push_back(std::move(name));
        }

        // The stream lists all binary types before the first primitive code, so they wait here
        // until the second loop can pair them up. Entries from _count on stay unset and are not
        // read.
        std::uint8_t binaryTypes[Nrbf::MaxMembers];
        for (std::size_t i = 0; i < _count; ++i) {
            at = _in.Offset();
            binaryTypes[i] = _in.Byte("binary type");
            if (binaryTypes[i] != Primitive && binaryTypes[i] != PrimitiveArray)
                _in.Fail(at, "member " + Quoted(_record.memberNames[i]) + ": unsupported binary type " +
                                 std::to_string(binaryTypes[i]));
        }
        for (std::size_t i = 0; i < _count; ++i) {
            at = _in.Offset();
            _kinds[i] = KindOf(at, _record.memberNames[i], binaryTypes[i], _in.Byte("primitive type"));
            if (_expected && _kinds[i] != _expected->members[i].kind)
                _in.Fail(at, "member " + Quoted(_record.memberNames[i]) + ": expected " +
                                 std::string(Nrbf::KindName(_expected->members[i].kind)) + ", found " +
                                 std::string(Nrbf::KindName(_kinds[i])));
        }
        Require("library id", _libraryId,
                "the library record's id is " + std::to_string(_libraryId) + ", the class refers to library id");
    }

    /// Member values in member order; an array member holds a reference to an array record that follows.
    void ReadValues() {
        _record.values.reserve(_count);
        for (std::size_t i = 0; i < _count; ++i) {
            switch (_kinds[i]) {
                case NrbfKind::Int32: _record.values.emplace_back(_in.Int32("member value")); break;
                case NrbfKind::Single: _record.values.emplace_back(_in.Single("member value")); break;
                case NrbfKind::Int32Array: ReadReference(i); break;
            }
        }
    }

    void ReadReference(std::size_t member) {
        _in.RecordType(MemberReference);
        const std::size_t at = _in.Offset();
        const std::int32_t id = _in.Int32("reference id");
        // Refusing the root's id and ids claimed by an earlier member means that each array
        // belongs to exactly one member.
        const bool taken =
            id == _rootId || std::find(_arrayIds, _arrayIds + _arrayCount, id) != _arrayIds + _arrayCount;
        if (taken)
            _in.Fail(at, "member " + Quoted(_record.memberNames[member]) + ": object id " + std::to_string(id) +
                             " is already taken");
        // _arrayIds and _arrayMembers run in parallel: one slot links an id to its member's index.
        // A member adds at most one slot, so MaxMembers entries are enough.
        _arrayIds[_arrayCount] = id;
        _arrayMembers[_arrayCount] = member;
        ++_arrayCount;
        // The empty vector holds the member's place, keeping values aligned with memberNames until
        // ReadArrays fills it.
        _record.values.emplace_back(std::vector<std::int32_t>{});
    }

    /// One array record per reference, in any order.
    void ReadArrays() {
        bool resolved[Nrbf::MaxMembers] = {};
        for (std::size_t n = 0; n < _arrayCount; ++n) {
            _in.RecordType(ArraySinglePrimitive);
            std::size_t at = _in.Offset();
            const std::int32_t id = _in.Int32("array object id");
            // Looks for the open slot with this id. With ids 3 and 4 stored and records arriving
            // as 4, 3, slot 1 is filled and then slot 0. A second record 4 finds its slot resolved
            // and fails like an unknown id. Each pass fills a different slot, so _arrayCount
            // passes leave none open.
            std::size_t slot = 0;
            while (slot < _arrayCount && (_arrayIds[slot] != id || resolved[slot])) ++slot;
            if (slot == _arrayCount)
                _in.Fail(at, "array object id " + std::to_string(id) + " is not referenced by any member");
            resolved[slot] = true;
            const std::size_t member = _arrayMembers[slot];
            const std::string& name = _record.memberNames[member];

            at = _in.Offset();
            const std::int32_t length = _in.Int32("array length");
            if (length < 0 || static_cast<std::size_t>(length) > Nrbf::MaxArrayLength)
                _in.Fail(at, "array length " + std::to_string(length) + " is out of range 0.." +
                                 std::to_string(Nrbf::MaxArrayLength));
            // -1 means no demand on the length, both without a schema and for a member that takes
            // any length.
            const int required = _expected ? _expected->members[member].arrayLength : -1;
            if (required >= 0 && length != required)
                _in.Fail(at, "member " + Quoted(name) + ": expected array length " + std::to_string(required) +
                                 ", found " + std::to_string(length));
            at = _in.Offset();
            if (const std::uint8_t type = _in.Byte("array primitive type"); type != Int32Type)
                _in.Fail(at, "array of member " + Quoted(name) + ": expected primitive type 8, found " +
                                 std::to_string(type));
            // Checked before allocating: the elements must actually be there.
            if (_in.Remaining() / 4 < static_cast<std::size_t>(length))
                _in.Fail(_in.Offset(), "unexpected end of data in array elements");
            // std::get finds a vector here because ReadReference put one in for this member. The
            // test above divides and rounds down: a length of 10 with 39 bytes left gives 9 and
            // fails before this resize.
            auto& elements = std::get<std::vector<std::int32_t>>(_record.values[member]);
            elements.resize(static_cast<std::size_t>(length));
            for (auto& element : elements) element = _in.Int32("array element");
        }
    }

    StreamReader _in;
    // Borrowed for the whole decoding, and null when no schema is to be checked, so each use tests
    // it first.
    const NrbfSchema* _expected;
    NrbfRecord _record;
    std::int32_t _rootId = 0;
    std::int32_t _libraryId = 0;
    std::size_t _count = 0;
    NrbfKind _kinds[Nrbf::MaxMembers] = {};
    std::int32_t _arrayIds[Nrbf::MaxMembers] = {};
    std::size_t _arrayMembers[Nrbf::MaxMembers] = {};
    std::size_t _arrayCount = 0;
};

}  // namespace

std::vector<std::uint8_t> Nrbf::Write(const NrbfSchema& schema, std::span<const NrbfValue> values) {
    CheckWritable(schema, values);
    StreamWriter out;
    out.Byte(SerializationHeader);
    out.Int32(RootId);
    out.Int32(-1);  // header id: no headers
    out.Int32(1);   // major version
    out.Int32(0);   // minor version

    out.Byte(BinaryLibrary);
    out.Int32(LibraryId);
    out.String(schema.libraryName);

    out.Byte(ClassWithMembersAndTypes);
    out.Int32(RootId);
    out.String(schema.typeName);
    out.Int32(static_cast<std::int32_t>(schema.members.size()));
    // Names, binary types and primitive codes are three separate runs over the members on the
    // stream, so these loops cannot be merged.
    for (const NrbfMember& member : schema.members) out.String(member.name);
    for (const NrbfMember& member : schema.members)
        out.Byte(member.kind == NrbfKind::Int32Array ? PrimitiveArray : Primitive);
    // An array member gets the code of its elements, hence Int32Type for both Int32 and
    // Int32Array.
    for (const NrbfMember& member : schema.members) out.Byte(member.kind == NrbfKind::Single ? SingleType : Int32Type);
    out.Int32(LibraryId);

    // Array ids are dealt out here and again in the second loop. Both start at FirstArrayId and
    // step once per array in member order, which is what makes references and records match. The
    // values 7, {1, 2} and {} write 7, reference 3 and reference 4, then array 3 with two elements
    // and array 4 with length 0.
    std::int32_t nextArrayId = FirstArrayId;
    for (const NrbfValue& value : values) {
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            out.Int32(*number);
        } else if (const auto* single = std::get_if<float>(&value)) {
            out.Single(*single);
        } else {
            out.Byte(MemberReference);
            out.Int32(nextArrayId++);
        }
    }
    std::int32_t arrayId = FirstArrayId;
    for (const NrbfValue& value : values) {
        const auto* array = std::get_if<std::vector<std::int32_t>>(&value);
        if (!array) continue;
        out.Byte(ArraySinglePrimitive);
        out.Int32(arrayId++);
        out.Int32(static_cast<std::int32_t>(array->size()));
        out.Byte(Int32Type);
        for (std::int32_t element : *array) out.Int32(element);
    }
    out.Byte(MessageEnd);
    return out.Take();
}

// The record is assigned only when Decode returns, so a failed read gives back an empty one. Other
// exceptions, such as std::bad_alloc, pass through to the caller.
NrbfReadResult Nrbf::Read(std::span<const std::uint8_t> bytes, const NrbfSchema* expected) {
    NrbfReadResult result;
    try {
        result.record = RecordDecoder(bytes, expected).Decode();
        result.ok = true;
    } catch (const ReadError& error) {
        result.error = "offset " + std::to_string(error.offset) + ": " + error.message;
    }
    return result;
}

// The views point at string literals and stay valid for the whole run. A value outside the enum
// falls past the switch to "unknown".
std::string_view Nrbf::KindName(NrbfKind kind) {
    switch (kind) {
        case NrbfKind::Int32: return "Int32";
        case NrbfKind::Single: return "Single";
        case NrbfKind::Int32Array: return "Int32 array";
    }
    return "unknown";
}

}  // namespace engine
