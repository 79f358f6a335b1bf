// Number reading on arbitrary bytes, under separators taken from the input.
// Besides memory and undefined-behaviour faults, it checks what a nurse
// relies on: a reading is an error or a finite number; the number's message
// text reads back to the same value once rounded to 15 digits; a number
// that reads never has a zero first group ("0,125" is never 125), and never
// a comma or a period that grouped its digits ("2,500" is never 2500).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "runtime/number_reading.h"
#include "runtime/number_text.h"
#include "runtime/utf8.h"

namespace {

using seringue::runtime::decode_utf8;
using seringue::runtime::Separators;

constexpr char32_t kSeparatorChoices[] = {
    U'.',  U',',      U' ', U'\u00A0', U'\u202F',
    U'\'', U'\u2019', U'?', U'~',      U'\u02BC'};

Separators separators_from(std::uint8_t byte) {
  constexpr std::size_t kChoices = std::size(kSeparatorChoices);
  return {kSeparatorChoices[byte % kChoices],
          kSeparatorChoices[(byte / kChoices) % kChoices]};
}

// Whether c may stand as the grouping separator: the locale's own, or one of
// the characters that group alike with it.
bool groups_like(char32_t c, char32_t grouping) {
  const auto space_like = [](char32_t x) {
    return x == U' ' || x == U'\u00A0' || x == U'\u202F';
  };
  const auto apostrophe_like = [](char32_t x) {
    return x == U'\'' || x == U'\u2019' || x == U'\u02BC';
  };
  if (space_like(grouping)) return space_like(c);
  if (apostrophe_like(grouping)) return apostrophe_like(c);
  return c == grouping;
}

// True when the integer part of a text that read as a number starts with 0
// and holds a grouping separator followed by a digit, i.e. was taken as a
// zero first group.
bool has_zero_first_group(std::string_view text, Separators separators) {
  std::size_t at = 0;
  auto c = decode_utf8(text, at);
  const auto next = [&] {
    at += c.length;
    c = decode_utf8(text, at);
  };
  while (seringue::runtime::is_number_blank(c.value)) next();
  if (c.value == U'+' || c.value == U'-') next();
  if (c.value != U'0') return false;
  while (c.value != seringue::runtime::kEndOfText &&
         c.value != separators.decimal && c.value != U'e' && c.value != U'E') {
    const bool grouping = groups_like(c.value, separators.grouping);
    next();
    if (grouping && c.value >= U'0' && c.value <= U'9') return true;
  }
  return false;
}

// A comma or a period is somebody's decimal separator: in a text that read
// as a number, any that is not the locale's decimal would have grouped
// digits, a thousand-fold misreading for the other convention's reader.
bool has_comma_or_period_grouping(std::string_view text,
                                  Separators separators) {
  for (const char c : {'.', ','}) {
    if (static_cast<char32_t>(c) != separators.decimal &&
        text.find(c) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// The four largest doubles round, at 15 digits, to a text just above the
// largest double, which reads back as an overflow: the one text that does
// not read back.
bool is_rounded_above_the_largest_double(std::string_view shown) {
  return shown.substr(1) == "1.79769313486232E+308";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const auto separators = separators_from(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data + 1),
                              size - 1);
  const auto reading = seringue::runtime::read_locale_number(text, separators);
  if (!reading.ok()) return 0;
  if (!std::isfinite(reading.value)) std::abort();
  if (has_zero_first_group(text, separators)) std::abort();
  if (has_comma_or_period_grouping(text, separators)) std::abort();

  const auto shown = seringue::runtime::sign_padded_text(reading.value);
  const auto again =
      seringue::runtime::read_locale_number(shown.view(), {U'.', U','});
  if (!again.ok()) {
    if (again.error == seringue::runtime::ErrorKind::Overflow &&
        is_rounded_above_the_largest_double(shown.view())) {
      return 0;
    }
    std::abort();
  }
  const auto shown_again = seringue::runtime::sign_padded_text(again.value);
  if (shown_again.view() != shown.view()) std::abort();
  return 0;
}
