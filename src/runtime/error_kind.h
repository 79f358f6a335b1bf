// The errors a calculation can stop on, with the numbers and French texts
// the error report shows ("Erreur d'exécution '13' :"). The numbers are the
// classic Windows runtime error numbers that staff know from such reports,
// the same on every shell.
//
// Contract: error_number() and error_text() are total over ErrorKind; the
// texts are UTF-8 and never change at run time.
#pragma once

#include <string_view>

namespace seringue::runtime {

enum class ErrorKind {
  // A field's text is not a number: empty, blank, letters, a misplaced
  // separator.
  TypeMismatch = 13,
  // A number beyond the double range, typed or computed, and 0 / 0.
  Overflow = 6,
  // A non-zero quantity divided by zero (a dose of 0 mg).
  DivisionByZero = 11,
  // Values that compute but that no syringe can be: a negative quantity, an
  // empty syringe, ampoules larger than the syringe, a rate of 0 ml/h.
  InvalidArgument = 5,
};

[[nodiscard]] constexpr int error_number(ErrorKind kind) noexcept {
  return static_cast<int>(kind);
}

[[nodiscard]] std::string_view error_text(ErrorKind kind) noexcept;

}  // namespace seringue::runtime
