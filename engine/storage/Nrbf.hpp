// The NRBF binary object stream for one class record whose members are Int32 or Single values or Int32
// arrays, which is all our save files hold. The writer produces the canonical stream of such a record,
// byte for byte:
//
//   serialization header (0)   root id 1, header id -1, version 1.0
//   binary library (12)        library id 2, library name
//   class with members (5)     object id 1, type name, member count, member names, binary types
//                              (0 primitive, 7 primitive array), primitive type codes (8 Int32, 11 Single),
//                              library id 2
//   member values              4-byte values in member order; an array member is a member reference (9)
//   arrays (15)                object ids 3, 4, ... in member order: id, length, primitive type 8, elements
//   message end (11)
//
// All numbers are little-endian; strings are UTF-8 behind a 7-bit varint byte count.
// The reader takes any stream of that shape, whatever the library and type names and object ids, checks the
// members against a schema when given one, bounds every length and count before allocating, and reports the
// first problem with its byte offset ("offset 37: expected record type 5, found 9").
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class NrbfKind : std::uint8_t { Int32, Single, Int32Array };

struct NrbfMember {
    std::string_view name;
    NrbfKind kind = NrbfKind::Int32;
    int arrayLength = -1;  ///< Int32Array only: the required element count, or -1 for any
};

struct NrbfSchema {
    std::string_view libraryName;  ///< written into the library record; not checked when reading
    std::string_view typeName;     ///< full type name, written into the class record; not checked when reading
    std::span<const NrbfMember> members;
};

/// One member's value; the alternative's index matches NrbfKind.
using NrbfValue = std::variant<std::int32_t, float, std::vector<std::int32_t>>;

/// What a stream holds, in member order.
struct NrbfRecord {
    std::string libraryName;
    std::string typeName;
    std::vector<std::string> memberNames;
    std::vector<NrbfValue> values;
};

struct NrbfReadResult {
    bool ok = false;
    std::string error;  ///< "offset N: ..." when not ok
    NrbfRecord record;
};

class Nrbf {
public:
    static constexpr std::size_t MaxStringBytes = 1024;  ///< library, type and member names
    static constexpr std::size_t MaxMembers = 64;
    static constexpr std::size_t MaxArrayLength = 65536;

    /// The stream of one record. `values` must match the schema's members in count, kind and array length,
    /// and names must fit the limits above; anything else is a programming error (std::invalid_argument).
    static std::vector<std::uint8_t> Write(const NrbfSchema& schema, std::span<const NrbfValue> values);

    /// Decodes one record. With `expected`, the member names, kinds and array lengths must match it exactly.
    /// Bytes after the message end are an error. Never allocates more than a small multiple of bytes.size().
    static NrbfReadResult Read(std::span<const std::uint8_t> bytes, const NrbfSchema* expected = nullptr);

    static std::string_view KindName(NrbfKind kind);
};

}  // namespace engine
