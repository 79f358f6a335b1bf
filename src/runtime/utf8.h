// UTF-8, the encoding of every text the window hands down and gets back.
//
// decode_utf8: the code point starting at byte `at`, with its length in bytes;
//   kEndOfText at the end, kMalformed (length 1) for a byte sequence that is
//   not UTF-8 (overlong forms and surrogates included).
// append_utf8: appends the encoding of a code point (at most U+10FFFF).
// is_number_blank: the blanks a typed number may be surrounded with: space,
//   tab, no-break space, and the line breaks (CR, LF, U+2028, U+2029) that a
//   value copied from a spreadsheet cell or a document brings along.
// is_control_or_format: Unicode's control (Cc) and format (Cf) characters,
//   which are invisible or change how the text around them is drawn (line
//   breaks, bidi overrides, zero-width joiners), as of Unicode 15.
// All are noexcept but append_utf8, which may throw std::bad_alloc.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace seringue::runtime {

inline constexpr char32_t kEndOfText = 0xFFFF'FFFE;
inline constexpr char32_t kMalformed = 0xFFFF'FFFF;

struct CodePoint {
  char32_t value;
  std::size_t length;
};

// Decodes a code point of two to four bytes; decode_utf8 calls it.
[[nodiscard]] CodePoint decode_utf8_sequence(std::string_view text,
                                             std::size_t at) noexcept;

// Inline, since numbers are mostly ASCII and read a character at a time.
[[nodiscard]] inline CodePoint decode_utf8(std::string_view text,
                                           std::size_t at) noexcept {
  if (at >= text.size()) return {kEndOfText, 0};
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  return decode_utf8_sequence(text, at);
}

void append_utf8(std::string& out, char32_t c);

[[nodiscard]] constexpr bool is_number_blank(char32_t c) noexcept {
  return c == U' ' || c == U'\t' || c == U'\u00A0' || c == U'\r' ||
         c == U'\n' || c == U'\u2028' || c == U'\u2029';
}

[[nodiscard]] bool is_control_or_format(char32_t c) noexcept;

}  // namespace seringue::runtime
