#include "calc/calculer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../runtime/separator_sets.h"

namespace seringue::calc {
namespace {

using runtime::ErrorKind;
using testing::kEnglish;
using testing::kFrench;

// The fields in the order the window shows them is not the order the
// calculation reads them; a helper keeps each case readable.
FieldTexts fields(std::string_view dosage, std::string_view volume,
                  std::string_view poso, std::string_view syringe_volume) {
  return {dosage, volume, poso, syringe_volume};
}

CalcResult expect_result(const FieldTexts& texts,
                         runtime::Separators separators = kEnglish) {
  const CalcOutcome outcome = calculer(texts, separators);
  if (const auto* error = std::get_if<CalcError>(&outcome)) {
    ADD_FAILURE() << "stopped on error " << static_cast<int>(error->kind);
    return {};
  }
  return std::get<CalcResult>(outcome);
}

CalcError expect_error(const FieldTexts& texts,
                       runtime::Separators separators = kEnglish) {
  const CalcOutcome outcome = calculer(texts, separators);
  if (const auto* result = std::get_if<CalcResult>(&outcome)) {
    ADD_FAILURE() << "gave a result:\n" << result->message;
    return {ErrorKind::TypeMismatch, ArithmeticFailure{Quantity::FlowRate}};
  }
  return std::get<CalcError>(outcome);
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

// Columns: name, fields (D, V, P, S), error kind, and what it names: the
// field whose text failed, or the quantity whose arithmetic faulted.
struct ErrorCase {
  const char* name;
  FieldTexts texts;
  ErrorKind kind;
  std::variant<Field, Quantity> cause;
};

const ErrorCase kErrors[] = {
    // Start-up state: 0 / 0 is an invalid operation, reported as overflow.
    {"all-zero", fields("0", "0", "0", "0"), ErrorKind::Overflow,
     Quantity::FlowRate},
    {"zero-by-zero", fields("0", "10", "0", "50"), ErrorKind::Overflow,
     Quantity::FlowRate},
    {"dose-zero", fields("0", "10", "20", "50"), ErrorKind::DivisionByZero,
     Quantity::FlowRate},
    {"dose-zero-negative-poso", fields("0", "10", "-20", "50"),
     ErrorKind::DivisionByZero, Quantity::FlowRate},
    // Inf x 0 is also invalid in that stage; the division by zero is named.
    {"dose-zero-total-zero", fields("0", "0", "20", "0"),
     ErrorKind::DivisionByZero, Quantity::FlowRate},
    {"quotient-overflows", fields("1E-300", "10", "1E300", "50"),
     ErrorKind::Overflow, Quantity::FlowRate},
    {"product-overflows", fields("1", "0", "1E300", "1E10"),
     ErrorKind::Overflow, Quantity::FlowRate},
    // S - V overflows although P x S / D = 1.5E308 would not.
    {"difference-overflows", fields("1", "-1E308", "1", "1.5E308"),
     ErrorKind::Overflow, Quantity::FlowRate},
    {"empty-field", fields("500", "", "20", "50"), ErrorKind::TypeMismatch,
     Field::Volume},
    {"letters", fields("500", "10", "vingt", "50"), ErrorKind::TypeMismatch,
     Field::Poso},
    {"typed-overflow", fields("1E400", "10", "20", "50"), ErrorKind::Overflow,
     Field::Dosage},
    // Which field is named when several are bad: S, V, P, D in that order.
    {"all-bad", fields("a", "b", "c", "d"), ErrorKind::TypeMismatch,
     Field::SyringeVolume},
    {"all-but-syringe-bad", fields("a", "b", "c", "50"),
     ErrorKind::TypeMismatch, Field::Volume},
    {"poso-and-dose-bad", fields("a", "10", "c", "50"), ErrorKind::TypeMismatch,
     Field::Poso},
    {"dose-bad", fields("a", "10", "20", "50"), ErrorKind::TypeMismatch,
     Field::Dosage},
    {"typed-overflow-before-letters", fields("500", "abc", "20", "1E999"),
     ErrorKind::Overflow, Field::SyringeVolume},
    // A conversion comes before the fault of its own stage...
    {"dose-bad-with-zero-division", fields("abc", "10", "0", "50"),
     ErrorKind::TypeMismatch, Field::Dosage},
    // ...but after the fault of an earlier one.
    {"early-overflow-before-later-letters",
     fields("abc", "-1E308", "abc", "1E308"), ErrorKind::Overflow,
     Quantity::FlowRate},
    {"english-comma", fields("2,5", "10", "20", "50"), ErrorKind::TypeMismatch,
     Field::Dosage},
};

TEST(Calculer, StopsOnTheFirstError) {
  for (const ErrorCase& row : kErrors) {
    const CalcError error = expect_error(row.texts);
    EXPECT_EQ(error.kind, row.kind) << row.name;
    if (const auto* field = std::get_if<Field>(&row.cause)) {
      const auto* failure = std::get_if<ConversionFailure>(&error.cause);
      ASSERT_NE(failure, nullptr) << row.name;
      EXPECT_EQ(failure->field, *field) << row.name;
    } else {
      const auto* failure = std::get_if<ArithmeticFailure>(&error.cause);
      ASSERT_NE(failure, nullptr) << row.name;
      EXPECT_EQ(failure->quantity, std::get<Quantity>(row.cause)) << row.name;
    }
  }
}

TEST(Calculer, ConversionErrorKeepsTheTextAsTyped) {
  const CalcError error = expect_error(fields("500", "10", "20", " 5O "));
  const auto& failure = std::get<ConversionFailure>(error.cause);
  EXPECT_EQ(failure.field, Field::SyringeVolume);
  EXPECT_EQ(failure.text, " 5O ");
}

}  // namespace
}  // namespace seringue::calc
