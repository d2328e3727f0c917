// Feeds arbitrary bytes to the save-file reader: the bare stream reader and both saved records.
// Whatever decodes must encode and decode again to the same record.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/Nrbf.hpp"
#include "game/SaveSystem.hpp"

namespace {

bool Same(const rw::PlayerProgress& a, const rw::PlayerProgress& b) { return a.Money == b.Money && a.Level == b.Level; }

bool Same(const rw::RootProgress& a, const rw::RootProgress& b) {
    return std::bit_cast<std::uint32_t>(a.BestDepth) == std::bit_cast<std::uint32_t>(b.BestDepth) &&
           a.Stars == b.Stars && a.ParameterLevels == b.ParameterLevels;
}

template <class T>
void CheckRecord(std::span<const std::uint8_t> bytes) {
    T data;
    std::string error;
    if (!rw::SaveSystem::Decode(bytes, data, error)) {
        if (error.empty()) __builtin_trap();  // every refusal says why
        return;
    }
    T again;
    if (!rw::SaveSystem::Decode(rw::SaveSystem::Encode(data), again, error) || !Same(data, again)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const engine::NrbfReadResult any = engine::Nrbf::Read(bytes);
    if (!any.ok && any.error.rfind("offset ", 0) != 0) __builtin_trap();
    CheckRecord<rw::PlayerProgress>(bytes);
    CheckRecord<rw::RootProgress>(bytes);
    return 0;
}
