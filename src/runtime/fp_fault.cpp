#include "runtime/fp_fault.h"

#include <cmath>

namespace seringue::runtime {
namespace {

// A NaN operand propagates quietly; a NaN made from numbers is an invalid
// operation; an infinity made from finite numbers is an overflow, except
// where a division by zero made it.
void flag_result(double a, double b, double result, bool exact_infinity,
                 FpFlags& flags) noexcept {
  if (std::isnan(result) && !std::isnan(a) && !std::isnan(b)) {
    flags.invalid = true;
  }
  if (std::isinf(result) && std::isfinite(a) && std::isfinite(b) &&
      !exact_infinity) {
    flags.overflow = true;
  }
}

}  // namespace

double flagged_add(double a, double b, FpFlags& flags) noexcept {
  const double result = a + b;
  flag_result(a, b, result, false, flags);
  return result;
}

double flagged_sub(double a, double b, FpFlags& flags) noexcept {
  const double result = a - b;
  flag_result(a, b, result, false, flags);
  return result;
}

double flagged_mul(double a, double b, FpFlags& flags) noexcept {
  const double result = a * b;
  flag_result(a, b, result, false, flags);
  return result;
}

double flagged_div(double a, double b, FpFlags& flags) noexcept {
  const double result = a / b;
  const bool by_zero = b == 0.0 && std::isfinite(a) && a != 0.0;
  if (by_zero) flags.divide_by_zero = true;
  flag_result(a, b, result, by_zero, flags);
  return result;
}

std::optional<ErrorKind> fault_of(const FpFlags& flags) noexcept {
  if (flags.divide_by_zero) return ErrorKind::DivisionByZero;
  if (flags.overflow || flags.invalid) return ErrorKind::Overflow;
  return std::nullopt;
}

}  // namespace seringue::runtime
