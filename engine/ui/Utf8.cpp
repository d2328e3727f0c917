#include "engine/ui/Utf8.hpp"

namespace engine::ui {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

}  // namespace

char32_t DecodeUtf8(std::string_view text, std::size_t& offset) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    ++offset;
    if (lead < 0x80u) return lead;

    // The lead byte fixes the length and the valid range of the second byte; the tight ranges
    // rule out overlong forms (E0, F0), surrogates (ED) and values above U+10FFFF (F4).
    int continuationCount = 0;
    unsigned char secondMin = 0x80u;
    unsigned char secondMax = 0xBFu;
    char32_t value = 0;
    if (lead >= 0xC2u && lead <= 0xDFu) {
        continuationCount = 1;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0u && lead <= 0xEFu) {
        continuationCount = 2;
        value = lead & 0x0Fu;
        if (lead == 0xE0u) secondMin = 0xA0u;
        if (lead == 0xEDu) secondMax = 0x9Fu;
    } else if (lead >= 0xF0u && lead <= 0xF4u) {
        continuationCount = 3;
        value = lead & 0x07u;
        if (lead == 0xF0u) secondMin = 0x90u;
        if (lead == 0xF4u) secondMax = 0x8Fu;
    } else {
        return kReplacementCharacter;  // stray continuation byte, C0, C1 or F5..FF
    }

    for (int i = 0; i < continuationCount; ++i) {
        if (offset >= text.size()) return kReplacementCharacter;  // truncated at the end
        const auto byte = static_cast<unsigned char>(text[offset]);
        const bool valid = i == 0 ? (byte >= secondMin && byte <= secondMax) : IsContinuation(byte);
        // The offending byte is not consumed: it may start the next character.
        if (!valid) return kReplacementCharacter;
        value = (value << 6) | (byte & 0x3Fu);
        ++offset;
    }
    return value;
}

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    std::size_t offset = 0;
    while (offset < text.size()) out.push_back(DecodeUtf8(text, offset));
}

void AppendUtf8(char32_t codePoint, std::string& out) {
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) codePoint = kReplacementCharacter;
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

bool IsWideCodePoint(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F)        // hangul jamo
           || (c >= 0x2E80 && c <= 0x303E)     // CJK radicals, symbols and punctuation
           || (c >= 0x3041 && c <= 0x33FF)     // kana, bopomofo, CJK compatibility
           || (c >= 0x3400 && c <= 0x4DBF)     // CJK extension A
           || (c >= 0x4E00 && c <= 0x9FFF)     // CJK unified ideographs
           || (c >= 0xA000 && c <= 0xA4CF)     // yi
           || (c >= 0xAC00 && c <= 0xD7A3)     // hangul syllables
           || (c >= 0xF900 && c <= 0xFAFF)     // CJK compatibility ideographs
           || (c >= 0xFE30 && c <= 0xFE4F)     // CJK compatibility forms
           || (c >= 0xFF00 && c <= 0xFF60)     // full-width forms ("！", "：")
           || (c >= 0xFFE0 && c <= 0xFFE6)     // full-width signs
           || (c >= 0x1F300 && c <= 0x1F64F)   // pictographs and emoticons
           || (c >= 0x1F900 && c <= 0x1F9FF)   // supplemental pictographs
           || (c >= 0x20000 && c <= 0x3FFFD);  // CJK extensions B and later
}

bool IsNoLineStart(char32_t c) {
    switch (c) {
        case U'!':
        case U')':
        case U',':
        case U'.':
        case U':':
        case U';':
        case U'?':
        case U']':
        case U'}':
        case U'、':
        case U'。':
        case U'〉':
        case U'》':
        case U'」':
        case U'』':
        case U'】':
        case U'〕':
        case U'！':
        case U'）':
        case U'，':
        case U'．':
        case U'：':
        case U'；':
        case U'？':
        case U'］':
        case U'｝':
        case U'～':
        case U'…': return true;
        default: return false;
    }
}

bool IsSpaceCodePoint(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

}  // namespace engine::ui
