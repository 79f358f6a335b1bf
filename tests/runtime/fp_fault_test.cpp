/*
 * Checks the flagged arithmetic in two steps: which flags an operation raises, then which error a
 * stage's flags amount to. The first table runs each row through one operation on fresh flags and
 * compares all three of them. The second hands ready-made flags to fault_of(), so a failure there
 * does not depend on the arithmetic. One test joins the steps by running two operations on the
 * same flags, and the last pins the error numbers and texts.
 */
#include "runtime/fp_fault.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <string>

namespace seringue::runtime {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Quiet on purpose: under IEEE 754 a signaling NaN would raise invalid by itself, and the NaN row
// expects no flag.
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
  // Reached only if op holds none of the enumerators, as every case returns.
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

// An infinite result counts as overflow only when it comes from finite operands and a nonzero
// divisor: 1e300 / 1e-300 would be 1e600, past DBL_MAX (about 1.8e308), while Inf + 1 and Inf / 0
// are exact and raise nothing. 0 / 0 is invalid, not a division by zero.
const FlagCase kFlags[] = {
    {"PlainSum", Op::Add, 10.0, 40.0, false, false, false},
    {"SumOverflows", Op::Add, DBL_MAX, DBL_MAX, false, false, true},
    {"DifferenceOverflows", Op::Sub, 1.5e308, -1e308, false, false, true},
    {"InfinityMinusInfinity", Op::Sub, kInf, kInf, true, false, false},
    {"InfinityPlusOneIsExact", Op::Add, kInf, 1.0, false, false, false},
    {"ProductOverflows", Op::Mul, 1e300, 1e10, false, false, true},
    {"InfinityTimesZero", Op::Mul, kInf, 0.0, true, false, false},
    {"NanPropagatesQuietly", Op::Mul, kNaN, 2.0, false, false, false},
    {"PlainQuotient", Op::Div, 20.0, 500.0, false, false, false},
    {"ByZero", Op::Div, 20.0, 0.0, false, true, false},
    {"NegativeByZero", Op::Div, -20.0, 0.0, false, true, false},
    {"ByNegativeZero", Op::Div, 20.0, -0.0, false, true, false},
    {"ZeroByZero", Op::Div, 0.0, 0.0, true, false, false},
    {"QuotientOverflows", Op::Div, 1e300, 1e-300, false, false, true},
    {"InfinityByZeroIsExact", Op::Div, kInf, 0.0, false, false, false},
    {"UnderflowIsNoFault", Op::Div, 1e-300, 1e300, false, false, false},
};

class Flags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(Flags, AreWhatTheHardwareWouldFlag) {
  const FlagCase& row = GetParam();
  // Must start clear, or the rows expecting false would fail.
  FpFlags flags;
  (void)apply(row.op, row.a, row.b, flags);
  EXPECT_EQ(flags.invalid, row.invalid);
  EXPECT_EQ(flags.divide_by_zero, row.divide_by_zero);
  EXPECT_EQ(flags.overflow, row.overflow);
}

INSTANTIATE_TEST_SUITE_P(FpFault, Flags, ::testing::ValuesIn(kFlags),
                         [](const auto& row) {
                           // GoogleTest needs these names unique within the suite, in letters and
                           // digits only.
                           return std::string(row.param.name);
                         });

TEST(FpFault, FlagsAccumulateOverAStage) {
  // A dose of zero with a total volume of zero: Inf x 0 after 20 / 0.
  FpFlags flags;
  // Gives Inf and raises divide_by_zero; Inf x 0 then adds invalid without clearing it.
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

// Division by zero wins over invalid, whereas invalid without it is reported as Overflow.
const FaultCase kFaults[] = {
    {"None", {false, false, false}, std::nullopt},
    {"DivisionByZeroAlone", {false, true, false}, ErrorKind::DivisionByZero},
    {"OverflowAlone", {false, false, true}, ErrorKind::Overflow},
    {"InvalidAlone", {true, false, false}, ErrorKind::Overflow},
    {"InvalidAndOverflow", {true, false, true}, ErrorKind::Overflow},
    {"DivisionByZeroAndInvalid",
     {true, true, false},
     ErrorKind::DivisionByZero},
};

class StageFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(StageFault, NamesTheStagesError) {
  EXPECT_EQ(fault_of(GetParam().flags), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(FpFault, StageFault, ::testing::ValuesIn(kFaults),
                         [](const auto& row) {
                           return std::string(row.param.name);
                         });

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
