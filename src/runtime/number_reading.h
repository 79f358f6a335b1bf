// Reading a number typed into a field, under the user's separators.
//
// In:  UTF-8 text as typed, and the user's decimal and grouping separators.
// Out: the correctly rounded double of the text, or an error kind.
//
// Accepted form: blanks around; an optional + or -; digits with at most one
// decimal separator ("5," and ",5" are numbers) and at least one digit; an
// optional exponent E or e with an optional sign and at least one digit.
//
// The rules that keep a slip of the keyboard from becoming a wrong dose, each
// with what it gives:
//   - Blanks: space, tab, no-break space, and before or after the number the
//     line breaks CR, LF, U+2028 and U+2029 that a value copied from a
//     spreadsheet cell brings ("500\r\n" reads 500). A blank or a line break
//     inside the number makes it no number: TypeMismatch ("5\n00").
//   - Grouping: only blanks and apostrophes group digits, since a comma or a
//     period is somebody's decimal separator: "2,500" typed by a nurse who
//     writes decimals with a comma is two and a half, and reading it as 2500
//     would be a thousand-fold dose. So where the user's grouping separator
//     is a comma or a period (or anything but a blank or an apostrophe), no
//     text is grouped and one that uses it is TypeMismatch.
//   - Where the grouping separator is a space-like character (U+0020, U+00A0,
//     U+202F) all three count as it, since French locales use a no-break
//     space that nobody types; where it is an apostrophe-like one (U+0027,
//     U+2019, U+02BC) all three count as it, since Swiss locales use U+2019
//     and keyboards give U+0027. A grouping separator counts only between
//     groups of exactly three digits of the integer part, after a first
//     group of one to three digits that does not start with 0: "1 25" and
//     "0 125" are TypeMismatch.
//   - Not a number, TypeMismatch: empty or blank, letters, "inf" or "nan", a
//     lone sign, "1e", two decimal separators, non-ASCII digits, control
//     characters, malformed UTF-8.
//   - Overflow: a value beyond the double range ("1E400").
//   - A value too small for a double ("1E-400") reads as zero, keeping its
//     sign.
// noexcept: it allocates nothing but for a grouped number, or one with a
// decimal separator beyond ASCII, of more than 63 bytes, whose digits it
// copies into one buffer the size of the text; a failed allocation ends the
// program rather than read a dose wrongly. Linear time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/error_kind.h"
#include "runtime/separators.h"

namespace seringue::runtime {

struct NumberReading {
  double value = 0.0;              // meaningful only without an error
  std::optional<ErrorKind> error;  // TypeMismatch or Overflow

  [[nodiscard]] bool ok() const noexcept { return !error.has_value(); }
};

[[nodiscard]] NumberReading read_locale_number(std::string_view text,
                                               Separators separators) noexcept;

// What a text that is no number under the user's separators means in the
// other convention's, for the report to write out, so that the nurse picks
// the value she meant rather than the one a hint would point to.
// `separator` is the comma or the period (the one that is not the user's
// decimal) that the text holds; `grouped` is the text read with it grouping
// digits in threes ("2,500" under English: "2500"), `decimal` with it as the
// decimal separator ("2.5"). Each is written as the user types it, with her
// decimal separator and no trailing zero in the fraction, and is empty when
// the text does not read that way; both are empty when the text holds
// neither a comma nor a period that reads. May throw std::bad_alloc.
struct OtherReadings {
  char32_t separator = 0;
  std::optional<std::string> grouped;
  std::optional<std::string> decimal;
};

[[nodiscard]] OtherReadings other_readings(std::string_view text,
                                           Separators separators);

}  // namespace seringue::runtime
