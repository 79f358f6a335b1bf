#include "calc/calculer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../runtime/separator_sets.h"

namespace seringue::calc {
namespace {

using runtime::ErrorKind;
using testing::kEnglish;
using testing::kFrench;

// The fields in the order the window shows them is not the order the
// calculation reads them; a helper keeps each case readable.
FieldTexts fields(std::string_view dose, std::string_view ampoule_volume,
                  std::string_view hourly_dose,
                  std::string_view syringe_volume) {
  return {dose, ampoule_volume, hourly_dose, syringe_volume};
}

CalcResult expect_result(const FieldTexts& texts,
                         runtime::Separators separators = kEnglish) {
  const CalcOutcome outcome = calculer(texts, separators);
  if (!outcome.ok()) {
    ADD_FAILURE() << "stopped on error "
                  << runtime::error_number(outcome.error->kind);
  }
  return outcome.result;
}

CalcError expect_error(const FieldTexts& texts,
                       runtime::Separators separators = kEnglish) {
  const CalcOutcome outcome = calculer(texts, separators);
  if (outcome.ok()) {
    ADD_FAILURE() << "gave a result:\n" << outcome.result.message;
    return {ErrorKind::TypeMismatch, ConversionFailure{}};
  }
  return *outcome.error;
}

TEST(Calculer, WorkedExample) {
  const CalcResult result = expect_result(fields("500", "10", "20", "50"));
  EXPECT_EQ(result.flow_rate, 2.0);
  EXPECT_EQ(result.diluent_volume, 40.0);
  EXPECT_EQ(result.message,
            "Calcul du débit en ml/h\r\n"
            "Dose ampoule(s): 500 mg\r\n"
            "Diluer la ou les ampoules dans 40 ml de sérum Phy ou Glc\r\n"
            "Débit =  2ml/h\r\n"
            "Equivalent à: 20 mg/h");
}

TEST(Calculer, ResultTitle) { EXPECT_EQ(kResultTitle, "Calcul de la PIV"); }

TEST(Calculer, ShowsTheDoseAsReadNotAsTyped) {
  const CalcResult leading_zero =
      expect_result(fields("0500", "10", "020", "50"));
  EXPECT_NE(leading_zero.message.find("Dose ampoule(s): 500 mg\r\n"),
            std::string::npos);
  EXPECT_NE(leading_zero.message.find("Equivalent à: 20 mg/h"),
            std::string::npos);

  const CalcResult comma =
      expect_result(fields("2,5", "10", "0,5", "50"), kFrench);
  EXPECT_EQ(comma.dose, 2.5);
  EXPECT_EQ(comma.flow_rate, 10.0);
  EXPECT_NE(comma.message.find("Dose ampoule(s): 2.5 mg\r\n"),
            std::string::npos);
  EXPECT_NE(comma.message.find("Equivalent à: 0.5 mg/h"), std::string::npos);
}

// The total volume is computed as V + (S - V), not taken as S: here S - V
// rounds, and the rate is not P x S / D = 98.26.
TEST(Calculer, ComputesTheTotalVolumeAsWritten) {
  const CalcResult result = expect_result(fields("1", "29.04", "1", "98.26"));
  EXPECT_EQ(result.flow_rate, 98.25999999999999);
  EXPECT_EQ(result.diluent_volume, 98.26 - 29.04);
}

// Values at the edge of what a syringe can be, all of them sound.
// Columns: row name, fields (D, V, P, S), the flow rate, the diluent volume.
struct SoundCase {
  const char* name;
  FieldTexts texts;
  double flow_rate;
  double diluent_volume;
};

class SoundValues : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundValues, GiveAResult) {
  const CalcResult result = expect_result(GetParam().texts);
  EXPECT_EQ(result.flow_rate, GetParam().flow_rate);
  EXPECT_EQ(result.diluent_volume, GetParam().diluent_volume);
}

const SoundCase kSoundCases[] = {
    // A powder to reconstitute has no volume: the diluent fills the syringe.
    {"PowderHasNoVolume", fields("500", "0", "20", "50"), 2.0, 50.0},
    {"MinusZeroAmpouleVolume", fields("500", "-0", "20", "50"), 2.0, 50.0},
    // Nothing to add.
    {"AmpoulesFillTheSyringe", fields("500", "50", "20", "50"), 2.0, 0.0},
    // The smallest rate a double holds is still a rate.
    {"SmallestSubnormalRate", fields("1", "0", "4.9406564584124654E-324", "1"),
     4.9406564584124654e-324, 1.0},
};

INSTANTIATE_TEST_SUITE_P(Calculer, SoundValues,
                         ::testing::ValuesIn(kSoundCases), [](const auto& row) {
                           return std::string(row.param.name);
                         });

// Values that compute but that no syringe can be: every rule broken, in the
// order checked, each with the fields it concerns (top down) as typed.
// Columns: row name, fields (D, V, P, S), the rules broken.
struct Broken {
  Impossibility impossibility;
  std::vector<std::pair<Field, std::string_view>> values;
};

struct ImpossibleCase {
  const char* name;
  FieldTexts texts;
  std::vector<Broken> rules;
};

class ImpossibleResult : public ::testing::TestWithParam<ImpossibleCase> {};

TEST_P(ImpossibleResult, IsRefusedWithEveryRuleBroken) {
  const CalcError error = expect_error(GetParam().texts);
  EXPECT_EQ(error.kind, ErrorKind::InvalidArgument);
  const auto* infusion = std::get_if<ImpossibleInfusion>(&error.cause);
  ASSERT_NE(infusion, nullptr);
  ASSERT_EQ(infusion->rules.size(), GetParam().rules.size());
  for (std::size_t i = 0; i < GetParam().rules.size(); ++i) {
    const ImpossibleValues& rule = infusion->rules[i];
    EXPECT_EQ(rule.impossibility, GetParam().rules[i].impossibility)
        << "rule " << i;
    std::vector<std::pair<Field, std::string_view>> values;
    for (const TypedValue& value : rule.values) {
      values.emplace_back(value.field, value.text);
    }
    EXPECT_EQ(values, GetParam().rules[i].values) << "rule " << i;
  }
}

using enum Impossibility;
constexpr Field kD = Field::Dose;
constexpr Field kV = Field::AmpouleVolume;
constexpr Field kP = Field::HourlyDose;
constexpr Field kS = Field::SyringeVolume;

const ImpossibleCase kImpossibleCases[] = {
    {"AmpoulesDoNotFit",
     fields("500", "60", "20", "50"),
     {{AmpoulesDoNotFit, {{kS, "50"}, {kV, "60"}}}}},
    {"SyringeLeftAtZero",
     fields("500", "10", "20", "0"),
     {{NoSyringeVolume, {{kS, "0"}}},
      {AmpoulesDoNotFit, {{kS, "0"}, {kV, "10"}}}}},
    {"EmptySyringeForAPowder",
     fields("500", "0", "20", "0"),
     {{NoSyringeVolume, {{kS, "0"}}}}},
    {"MinusZeroSyringe",
     fields("500", "0", "20", "-0"),
     {{NoSyringeVolume, {{kS, "-0"}}}}},
    {"HourlyDoseLeftAtZero",
     fields("500", "10", "0", "50"),
     {{NoHourlyDose, {{kP, "0"}}}}},
    {"MinusZeroHourlyDose",
     fields("500", "10", "-0", "50"),
     {{NoHourlyDose, {{kP, "-0"}}}}},
    {"NegativeDose",
     fields("-500", "10", "20", "50"),
     {{NegativeValue, {{kD, "-500"}}}}},
    {"NegativeAmpouleVolume",
     fields("500", "-10", "20", "50"),
     {{NegativeValue, {{kV, "-10"}}}}},
    {"NegativeHourlyDose",
     fields("500", "10", "-20", "50"),
     {{NegativeValue, {{kP, "-20"}}}}},
    {"NegativeSyringe",
     fields("500", "10", "20", "-50"),
     {{NegativeValue, {{kS, "-50"}}},
      {AmpoulesDoNotFit, {{kS, "-50"}, {kV, "10"}}}}},
    {"EveryValueNegative",
     fields("-500", "-10", "-20", "-50 "),
     {{NegativeValue, {{kS, "-50 "}, {kD, "-500"}, {kV, "-10"}, {kP, "-20"}}},
      {AmpoulesDoNotFit, {{kS, "-50 "}, {kV, "-10"}}}}},
    {"StartUpSyringeAndHourlyDose",
     fields("500", "60", "0", "0"),
     {{NoSyringeVolume, {{kS, "0"}}},
      {AmpoulesDoNotFit, {{kS, "0"}, {kV, "60"}}},
      {NoHourlyDose, {{kP, "0"}}}}},
    // P / D is below the smallest double and rounds to 0.
    {"RateUnderflows",
     fields("1E300", "10", "1E-300", "50"),
     {{RateUnderflow, {{kD, "1E300"}, {kP, "1E-300"}}}}},
    {"HalfTheSmallestSubnormalRate",
     fields("2", "0", "4.9406564584124654E-324", "1"),
     {{RateUnderflow, {{kD, "2"}, {kP, "4.9406564584124654E-324"}}}}},
    // The total volume rounds to 0 because the ampoules are far too large:
    // that is the syringe's rule, not an underflow.
    {"TotalVolumeRoundsToZero",
     fields("1", "1E17", "1", "1"),
     {{AmpoulesDoNotFit, {{kS, "1"}, {kV, "1E17"}}}}},
};

INSTANTIATE_TEST_SUITE_P(Calculer, ImpossibleResult,
                         ::testing::ValuesIn(kImpossibleCases),
                         [](const auto& row) {
                           return std::string(row.param.name);
                         });

// A conversion error names the field whose text failed.
struct ConversionCase {
  const char* name;
  FieldTexts texts;  // D, V, P, S
  ErrorKind kind;
  Field field;
};

class ConversionError : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionError, NamesTheFirstFieldThatFailed) {
  const CalcError error = expect_error(GetParam().texts);
  EXPECT_EQ(error.kind, GetParam().kind);
  const auto* failure = std::get_if<ConversionFailure>(&error.cause);
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(failure->field, GetParam().field);
}

const ConversionCase kConversionCases[] = {
    {"EmptyField", fields("500", "", "20", "50"), ErrorKind::TypeMismatch,
     Field::AmpouleVolume},
    {"Letters", fields("500", "10", "vingt", "50"), ErrorKind::TypeMismatch,
     Field::HourlyDose},
    {"TypedOverflow", fields("1E400", "10", "20", "50"), ErrorKind::Overflow,
     Field::Dose},
    // Which field is named when several are bad: S, V, P, D in that order.
    {"AllBad", fields("a", "b", "c", "d"), ErrorKind::TypeMismatch,
     Field::SyringeVolume},
    {"AllButSyringeBad", fields("a", "b", "c", "50"), ErrorKind::TypeMismatch,
     Field::AmpouleVolume},
    {"PosoAndDoseBad", fields("a", "10", "c", "50"), ErrorKind::TypeMismatch,
     Field::HourlyDose},
    {"DoseBad", fields("a", "10", "20", "50"), ErrorKind::TypeMismatch,
     Field::Dose},
    {"TypedOverflowBeforeLetters", fields("500", "abc", "20", "1E999"),
     ErrorKind::Overflow, Field::SyringeVolume},
    // A conversion comes before the fault of its own stage.
    {"DoseBadWithZeroDivision", fields("abc", "10", "0", "50"),
     ErrorKind::TypeMismatch, Field::Dose},
    {"EnglishComma", fields("2,5", "10", "20", "50"), ErrorKind::TypeMismatch,
     Field::Dose},
    {"EnglishZeroGroup", fields("0,125", "10", "20", "50"),
     ErrorKind::TypeMismatch, Field::Dose},
};

INSTANTIATE_TEST_SUITE_P(Calculer, ConversionError,
                         ::testing::ValuesIn(kConversionCases),
                         [](const auto& row) {
                           return std::string(row.param.name);
                         });

// An arithmetic fault names the quantity that could not be computed, why,
// and the fields the nurse must check, in the window's order.
struct FaultCase {
  const char* name;
  FieldTexts texts;  // D, V, P, S
  ErrorKind kind;
  Quantity quantity;
  Fault fault;
  std::vector<Field> fields_to_check;
};

class ArithmeticFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ArithmeticFault, NamesWhatToCheck) {
  const CalcError error = expect_error(GetParam().texts);
  EXPECT_EQ(error.kind, GetParam().kind);
  const auto* failure = std::get_if<ArithmeticFailure>(&error.cause);
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(failure->quantity, GetParam().quantity);
  EXPECT_EQ(failure->fault, GetParam().fault);
  EXPECT_EQ(failure->fields_to_check, GetParam().fields_to_check);
}

const FaultCase kFaultCases[] = {
    // Start-up state: 0 / 0 is an invalid operation, reported as overflow.
    {"AllZero",
     fields("0", "0", "0", "0"),
     ErrorKind::Overflow,
     Quantity::FlowRate,
     Fault::ZeroDoseAndHourlyDose,
     {Field::Dose, Field::HourlyDose}},
    {"ZeroByZero",
     fields("0", "10", "0", "50"),
     ErrorKind::Overflow,
     Quantity::FlowRate,
     Fault::ZeroDoseAndHourlyDose,
     {Field::Dose, Field::HourlyDose}},
    {"DoseZero",
     fields("0", "10", "20", "50"),
     ErrorKind::DivisionByZero,
     Quantity::FlowRate,
     Fault::ZeroDose,
     {Field::Dose}},
    {"NegativeZeroDose",
     fields("-0", "10", "20", "50"),
     ErrorKind::DivisionByZero,
     Quantity::FlowRate,
     Fault::ZeroDose,
     {Field::Dose}},
    // What the stages report comes before the rules of a syringe.
    {"DoseZeroNegativeAmpoules",
     fields("0", "-10", "20", "50"),
     ErrorKind::DivisionByZero,
     Quantity::FlowRate,
     Fault::ZeroDose,
     {Field::Dose}},
    {"DoseZeroNegativePoso",
     fields("0", "10", "-20", "50"),
     ErrorKind::DivisionByZero,
     Quantity::FlowRate,
     Fault::ZeroDose,
     {Field::Dose}},
    // Inf x 0 is also invalid in that stage; the division by zero is named.
    {"DoseZeroTotalZero",
     fields("0", "0", "20", "0"),
     ErrorKind::DivisionByZero,
     Quantity::FlowRate,
     Fault::ZeroDose,
     {Field::Dose}},
    {"QuotientOverflows",
     fields("1E-300", "10", "1E300", "50"),
     ErrorKind::Overflow,
     Quantity::FlowRate,
     Fault::TooLarge,
     {Field::Dose, Field::HourlyDose}},
    // The quotient overflows and the total volume is 0: Inf x 0 is invalid
    // too, and still the quotient is what is too large.
    {"QuotientOverflowsTotalZero",
     fields("1E-300", "0", "1E300", "0"),
     ErrorKind::Overflow,
     Quantity::FlowRate,
     Fault::TooLarge,
     {Field::Dose, Field::HourlyDose}},
    {"ProductOverflows",
     fields("1", "0", "1E300", "1E10"),
     ErrorKind::Overflow,
     Quantity::FlowRate,
     Fault::TooLarge,
     {Field::SyringeVolume, Field::Dose, Field::AmpouleVolume,
      Field::HourlyDose}},
    // S - V overflows although P x S / D = 1.5E308 would not.
    {"DifferenceOverflows",
     fields("1", "-1E308", "1", "1.5E308"),
     ErrorKind::Overflow,
     Quantity::DiluentVolume,
     Fault::TooLarge,
     {Field::SyringeVolume, Field::AmpouleVolume}},
    // A fault of an earlier stage comes before a later stage's conversion.
    {"EarlyOverflowBeforeLaterLetters",
     fields("abc", "-1E308", "abc", "1E308"),
     ErrorKind::Overflow,
     Quantity::DiluentVolume,
     Fault::TooLarge,
     {Field::SyringeVolume, Field::AmpouleVolume}},
};

INSTANTIATE_TEST_SUITE_P(Calculer, ArithmeticFault,
                         ::testing::ValuesIn(kFaultCases), [](const auto& row) {
                           return std::string(row.param.name);
                         });

TEST(Calculer, ConversionErrorKeepsTheTextAsTyped) {
  const CalcError error = expect_error(fields("500", "10", "20", " 5O "));
  const auto& failure = std::get<ConversionFailure>(error.cause);
  EXPECT_EQ(failure.field, Field::SyringeVolume);
  EXPECT_EQ(failure.text, " 5O ");
}

}  // namespace
}  // namespace seringue::calc
