#include "runtime/fp_fault.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

namespace seringue::runtime {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

enum class Op { Add, Sub, Mul, Div };

double apply(Op op, double a, double b, FpFlags& flags) {
  switch (op) {
    case Op::Add:
      return flagged_add(a, b, flags);
    case Op::Sub:
      return flagged_sub(a, b, flags);
    case Op::Mul:
      return flagged_mul(a, b, flags);
    case Op::Div:
      return flagged_div(a, b, flags);
  }
  return 0.0;
}

// Columns: name, operation, operands, flags expected (invalid, divide by
// zero, overflow).
struct FlagCase {
  const char* name;
  Op op;
  double a;
  double b;
  bool invalid;
  bool divide_by_zero;
  bool overflow;
};

const FlagCase kFlags[] = {
    {"plain-sum", Op::Add, 10.0, 40.0, false, false, false},
    {"sum-overflows", Op::Add, DBL_MAX, DBL_MAX, false, false, true},
    {"difference-overflows", Op::Sub, 1.5e308, -1e308, false, false, true},
    {"infinity-minus-infinity", Op::Sub, kInf, kInf, true, false, false},
    {"infinity-plus-one-is-exact", Op::Add, kInf, 1.0, false, false, false},
    {"product-overflows", Op::Mul, 1e300, 1e10, false, false, true},
    {"infinity-times-zero", Op::Mul, kInf, 0.0, true, false, false},
    {"nan-propagates-quietly", Op::Mul, kNaN, 2.0, false, false, false},
    {"plain-quotient", Op::Div, 20.0, 500.0, false, false, false},
    {"by-zero", Op::Div, 20.0, 0.0, false, true, false},
    {"negative-by-zero", Op::Div, -20.0, 0.0, false, true, false},
    {"by-negative-zero", Op::Div, 20.0, -0.0, false, true, false},
    {"zero-by-zero", Op::Div, 0.0, 0.0, true, false, false},
    {"quotient-overflows", Op::Div, 1e300, 1e-300, false, false, true},
    {"infinity-by-zero-is-exact", Op::Div, kInf, 0.0, false, false, false},
    {"underflow-is-no-fault", Op::Div, 1e-300, 1e300, false, false, false},
};

TEST(FpFault, FlagsWhatTheHardwareWouldFlag) {
  for (const FlagCase& row : kFlags) {
    FpFlags flags;
    (void)apply(row.op, row.a, row.b, flags);
    EXPECT_EQ(flags.invalid, row.invalid) << row.name;
    EXPECT_EQ(flags.divide_by_zero, row.divide_by_zero) << row.name;
    EXPECT_EQ(flags.overflow, row.overflow) << row.name;
  }
}

TEST(FpFault, FlagsAccumulateOverAStage) {
  // A dose of zero with a total volume of zero: Inf x 0 after 20 / 0.
  FpFlags flags;
  const double quotient = flagged_div(20.0, 0.0, flags);
  (void)flagged_mul(quotient, 0.0, flags);
  EXPECT_TRUE(flags.divide_by_zero);
  EXPECT_TRUE(flags.invalid);
  EXPECT_EQ(fault_of(flags), ErrorKind::DivisionByZero);
}

// Columns: flags raised in a stage, error the stage stops on.
struct FaultCase {
  const char* name;
  FpFlags flags;
  std::optional<ErrorKind> expected;
};

const FaultCase kFaults[] = {
    {"none", {false, false, false}, std::nullopt},
    {"division-by-zero-alone", {false, true, false}, ErrorKind::DivisionByZero},
    {"overflow-alone", {false, false, true}, ErrorKind::Overflow},
    {"invalid-alone", {true, false, false}, ErrorKind::Overflow},
    {"invalid-and-overflow", {true, false, true}, ErrorKind::Overflow},
    {"division-by-zero-and-invalid",
     {true, true, false},
     ErrorKind::DivisionByZero},
};

TEST(FpFault, NamesTheStagesError) {
  for (const FaultCase& row : kFaults) {
    EXPECT_EQ(fault_of(row.flags), row.expected) << row.name;
  }
}

TEST(ErrorKind, CarriesTheNumbersAndFrenchTexts) {
  EXPECT_EQ(error_number(ErrorKind::TypeMismatch), 13);
  EXPECT_EQ(error_number(ErrorKind::Overflow), 6);
  EXPECT_EQ(error_number(ErrorKind::DivisionByZero), 11);
  EXPECT_EQ(error_text(ErrorKind::TypeMismatch), "Incompatibilité de type");
  EXPECT_EQ(error_text(ErrorKind::Overflow), "Dépassement de capacité");
  EXPECT_EQ(error_text(ErrorKind::DivisionByZero), "Division par zéro");
}

}  // namespace
}  // namespace seringue::runtime
