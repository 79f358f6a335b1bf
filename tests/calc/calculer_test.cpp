#include "calc/calculer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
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

TEST(Calculer, NegativeDiluentVolumeShowsItsSignAfterDans) {
  const CalcResult result = expect_result(fields("500", "60", "20", "50"));
  EXPECT_EQ(result.diluent_volume, -10.0);
  EXPECT_NE(result.message.find("ampoules dans-10 ml de sérum"),
            std::string::npos)
      << result.message;
}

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

TEST(Calculer, AcceptsZeroAndNegativeQuantities) {
  const CalcResult zero_rate = expect_result(fields("500", "10", "0", "50"));
  EXPECT_EQ(zero_rate.flow_rate, 0.0);
  EXPECT_NE(zero_rate.message.find("Débit =  0ml/h"), std::string::npos);

  const CalcResult negative = expect_result(fields("-500", "10", "20", "50"));
  EXPECT_EQ(negative.flow_rate, -2.0);
  EXPECT_NE(negative.message.find("Débit = -2ml/h"), std::string::npos);

  // -0 / 5 x 50 is negative zero, shown as zero.
  const CalcResult negative_zero = expect_result(fields("5", "10", "-0", "50"));
  EXPECT_TRUE(std::signbit(negative_zero.flow_rate));
  EXPECT_NE(negative_zero.message.find("Débit =  0ml/h"), std::string::npos);
}

// The total volume is computed as V + (S - V), not taken as S: with an
// ampoule volume far above the syringe's, S - V rounds and the total is 0.
TEST(Calculer, ComputesTheTotalVolumeAsWritten) {
  const CalcResult result = expect_result(fields("1", "1E17", "1", "1"));
  EXPECT_EQ(result.flow_rate, 0.0);  // P x S / D would give 1
  EXPECT_EQ(result.diluent_volume, -1e17);
  EXPECT_NE(result.message.find("dans-1E+17 ml"), std::string::npos);
}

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
