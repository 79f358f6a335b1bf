#include "calc/error_report.h"

#include <gtest/gtest.h>

#include <string>

#include "../runtime/separator_sets.h"

namespace seringue::calc {
namespace {

using runtime::ErrorKind;
using testing::kEnglish;
using testing::kFrench;
using testing::kGerman;

ErrorReport report_of(const FieldTexts& texts, runtime::Separators separators) {
  const CalcOutcome outcome = calculer(texts, separators);
  const auto* error = std::get_if<CalcError>(&outcome);
  if (error == nullptr) {
    ADD_FAILURE() << "the calculation gave a result";
    return {};
  }
  return error_report(*error, separators);
}

TEST(ErrorReport, NamesTheErrorTheFieldAndTheText) {
  const ErrorReport report = report_of({"500", "10", "20", "abc"}, kFrench);
  EXPECT_EQ(report.title, "Aide à la seringue électrique");
  EXPECT_EQ(report.text,
            "Erreur d'exécution '13' :\r\n"
            "\r\n"
            "Incompatibilité de type\r\n"
            "\r\n"
            "Volume seringue (cc) : «\u00A0abc\u00A0» n'est pas un nombre.");
}

// Columns: name, fields (D, V, P, S), separators, the report's last line.
struct ReportCase {
  const char* name;
  FieldTexts texts;
  runtime::Separators separators;
  const char* heading;
  const char* detail;
};

const ReportCase kReports[] = {
    {"empty",
     {"500", "", "20", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Volume de l'ampoule : le champ est vide."},
    {"blank",
     {"500", "10", " \t\u00A0", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Posologie horaire : le champ est vide."},
    {"typed-overflow",
     {"1E400", "10", "20", "50"},
     kFrench,
     "Erreur d'exécution '6' :",
     "Dosage de l'ampoule : «\u00A01E400\u00A0» est un nombre trop grand."},
    {"period-under-french",
     {"2.5", "10", "20", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A02.5\u00A0» n'est pas un nombre. "
     "Le séparateur décimal attendu est «\u00A0,\u00A0»."},
    {"comma-under-english",
     {"2,5", "10", "20", "50"},
     kEnglish,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A02,5\u00A0» n'est pas un nombre. "
     "Le séparateur décimal attendu est «\u00A0.\u00A0»."},
    {"period-under-german",
     {"500", "12.5", "20", "50"},
     kGerman,
     "Erreur d'exécution '13' :",
     "Volume de l'ampoule : «\u00A012.5\u00A0» n'est pas un nombre. "
     "Le séparateur décimal attendu est «\u00A0,\u00A0»."},
    {"no-hint-when-mending-does-not-help",
     {"2.5.5", "10", "20", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A02.5.5\u00A0» n'est pas un nombre."},
    {"long-text-is-cut",
     {"500", "10", "20", "1234567890123456789012345678901234567890é99"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Volume seringue (cc) : "
     "«\u00A01234567890123456789012345678901234567890…\u00A0» "
     "n'est pas un nombre."},
    {"forty-accented-characters-are-whole",
     {"500", "10", "20", "éééééééééééééééééééééééééééééééééééééééé"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Volume seringue (cc) : "
     "«\u00A0éééééééééééééééééééééééééééééééééééééééé\u00A0» "
     "n'est pas un nombre."},
    {"division-by-zero",
     {"0", "10", "20", "50"},
     kFrench,
     "Erreur d'exécution '11' :",
     "Le débit n'a pas pu être calculé."},
    {"zero-by-zero",
     {"0", "0", "0", "0"},
     kFrench,
     "Erreur d'exécution '6' :",
     "Le débit n'a pas pu être calculé."},
};

TEST(ErrorReport, SaysWhatWentWrong) {
  for (const ReportCase& row : kReports) {
    const ErrorReport report = report_of(row.texts, row.separators);
    const std::string text = report.text;
    EXPECT_EQ(text.substr(0, text.find("\r\n")), row.heading) << row.name;
    EXPECT_EQ(text.substr(text.rfind("\r\n") + 2), row.detail) << row.name;
  }
}

TEST(ErrorReport, NamesTheDiluentVolume) {
  const CalcError error{ErrorKind::Overflow,
                        ArithmeticFailure{Quantity::DiluentVolume}};
  const ErrorReport report = error_report(error, kFrench);
  EXPECT_EQ(report.text,
            "Erreur d'exécution '6' :\r\n\r\nDépassement de capacité\r\n\r\n"
            "Le volume de dilution n'a pas pu être calculé.");
}

}  // namespace
}  // namespace seringue::calc
