// UTF-8 decoding and the few code point classes that text layout needs.
// Decoding never reads past the end of its input: broken, overlong, surrogate or out-of-range
// sequences come out as U+FFFD, one per maximal invalid subpart, and decoding goes on after them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Decodes the code point starting at byte `offset` of `text` and moves `offset` past it
/// (always by at least one byte). `offset` must be below `text.size()`.
char32_t DecodeUtf8(std::string_view text, std::size_t& offset);

/// Replaces the contents of `out` with the code points of `text`; `out` keeps its capacity.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

/// Appends the UTF-8 bytes of `codePoint`; surrogates and values above U+10FFFF append U+FFFD.
void AppendUtf8(char32_t codePoint, std::string& out);

/// Full-width characters (CJK ideographs and punctuation, kana, hangul, full-width forms, emoji):
/// one em wide, and a line may break before or after them.
bool IsWideCodePoint(char32_t codePoint);

/// Characters a line must not start with (closing punctuation such as "。", "！", ")").
bool IsNoLineStart(char32_t codePoint);

/// Space-like characters: a line may break after them and drops them at a wrap.
bool IsSpaceCodePoint(char32_t codePoint);

}  // namespace engine::ui
