// Floating-point fault checks for the calculation's stages.
//
// Each arithmetic step is done through one of the flagged_* functions, which
// return the IEEE 754 result and raise, in the stage's FpFlags, the exception
// flags the hardware would raise for that operation: invalid operation
// (0 / 0, 0 x Inf, Inf - Inf), division by zero (a finite non-zero number
// divided by zero) and overflow (a finite result too large for a double).
// They are worked out from the operands and the result rather than read from
// <cfenv>, which compilers are free to reorder or fold away.
//
// fault_of() turns a stage's flags into the error it stops on: division by
// zero when that is flagged, otherwise overflow for an overflow or an invalid
// operation. Division by zero wins when it comes with an invalid product in
// the same stage (a dose of 0 with a total volume of 0), since it names what
// the nurse has to correct. All functions are noexcept and allocate nothing.
#pragma once

#include <optional>

#include "runtime/error_kind.h"

namespace seringue::runtime {

struct FpFlags {
  bool invalid = false;
  bool divide_by_zero = false;
  bool overflow = false;
};

[[nodiscard]] double flagged_add(double a, double b, FpFlags& flags) noexcept;
[[nodiscard]] double flagged_sub(double a, double b, FpFlags& flags) noexcept;
[[nodiscard]] double flagged_mul(double a, double b, FpFlags& flags) noexcept;
[[nodiscard]] double flagged_div(double a, double b, FpFlags& flags) noexcept;

[[nodiscard]] std::optional<ErrorKind> fault_of(const FpFlags& flags) noexcept;

}  // namespace seringue::runtime
