// Reading a number typed into a field, under the user's separators.
//
// In:  UTF-8 text as typed, and the user's decimal and grouping separators.
// Out: the correctly rounded double of the text, or an error kind:
//      - TypeMismatch when the text is not a number: empty or blank, letters,
//        "inf" or "nan", a lone sign, "1e", two decimal separators, non-ASCII
//        digits, control characters, malformed UTF-8, and any grouping
//        separator that does not stand between groups of exactly three digits
//        of the integer part (so "2,5" typed under an English locale is an
//        error, never 25);
//      - Overflow when the value is beyond the double range ("1E400").
//      A value too small for a double ("1E-400") reads as zero.
// Accepted form: blanks (space, tab, no-break space) around; an optional + or
// -; digits with at most one decimal separator ("5," and ",5" are numbers) and
// at least one digit; an optional exponent E or e with an optional sign and at
// least one digit. Where the grouping separator is a space-like character
// (U+0020, U+00A0, U+202F), all three count as it, since French locales use a
// no-break space that nobody types.
// Never throws; allocates one buffer the size of the text; linear time.
#pragma once

#include <optional>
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

}  // namespace seringue::runtime
