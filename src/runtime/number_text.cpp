#include "runtime/number_text.h"

// GCC 12 for 32-bit x86, at -O3, sees an out-of-bounds write in {fmt}'s
// integer formatting that no input reaches.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <fmt/compile.h>
#pragma GCC diagnostic pop

#include <cmath>

namespace seringue::runtime {

// {fmt}'s "G" at a precision of 15 is printf's "%.15G": the value itself
// rounded to 15 significant digits, trailing zeros dropped, the exponent form
// below 1E-4 and from 1E15 on. The sign's padding and the texts of the
// values that are not numbers are the message's own. {fmt} is inlined
// whole, its only caller being here: called apart, it is handed its format
// through memory written piece by piece and read back whole, which the
// processor makes wait for every piece.
[[gnu::flatten]] NumberText sign_padded_text(double value) noexcept {
  NumberText text;
  const bool negative =
      std::signbit(value) && value != 0.0 && !std::isnan(value);
  text.append(negative ? '-' : ' ');
  if (std::isnan(value)) {
    text.append("NaN");
  } else if (std::isinf(value)) {
    text.append("Inf");
  } else {
    text.grow_to(
        fmt::format_to(text.end(), FMT_COMPILE("{:.15G}"), std::fabs(value)));
  }
  return text;
}

}  // namespace seringue::runtime
