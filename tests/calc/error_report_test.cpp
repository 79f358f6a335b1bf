/*
 * Checks the report built from a calculation that fails, by running the real calculation on four
 * typed texts and comparing the French wording that comes out. Tables of rows feed three
 * parameterised tests: one for reports with an error number, one for values that no syringe can
 * have, one for the field to go back to. They share `report_of`, which takes a row from texts to
 * report. One test compares a numbered report from end to end; the tables of numbered reports then
 * compare only the heading and the detail.
 */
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

// The same separators go to the calculation and to the report, since the hints in the report are
// written with the separators the calculation expected. ADD_FAILURE is used because a fatal
// assertion cannot leave a function that returns a value: the test is marked failed and its caller
// goes on with an empty report.
ErrorReport report_of(const FieldTexts& texts, runtime::Separators separators) {
  const CalcOutcome outcome = calculer(texts, separators);
  if (outcome.ok()) {
    ADD_FAILURE() << "the calculation gave a result";
    return {};
  }
  return error_report(*outcome.error, separators);
}

// The one numbered report compared whole, with its title, blank lines and the error's own text
// ("Incompatibilité de type"). `SaysWhatToCorrect` skips that middle part, so a change to it shows
// here and not in the tables.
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

// What the report says after its heading and the error's text: the field to
// correct and why. Columns: name, fields (D, V, P, S), separators, the
// heading (first line), the detail (after the error's text and a blank line).
struct ReportCase {
  const char* name;
  FieldTexts texts;
  runtime::Separators separators;
  const char* heading;
  const char* detail;
};

// The fixture of three tables, Conversion, Quoting and Arithmetic, whose reports share one layout:
// heading, blank line, the error's text, blank line, detail. A report laid out otherwise needs a
// fixture of its own, as `ImpossibleReport` has.
class Report : public ::testing::TestWithParam<ReportCase> {};

TEST_P(Report, SaysWhatToCorrect) {
  const ErrorReport report = report_of(GetParam().texts, GetParam().separators);
  const std::string& text = report.text;
  EXPECT_EQ(text.substr(0, text.find("\r\n")), GetParam().heading);
  // The inner search finds the blank line under the heading and the 4 steps over its "\r\n\r\n";
  // the outer one then finds the blank line under the error's text. A detail of two lines, as the
  // arithmetic reports have, stays whole because a single "\r\n" does not match.
  const std::size_t detail = text.find("\r\n\r\n", text.find("\r\n\r\n") + 4);
  // Without this stop, a report with fewer than two blank lines would go on with `npos + 4`, which
  // wraps round to 3, and the next line would compare the text from its fourth byte.
  ASSERT_NE(detail, std::string::npos) << text;
  EXPECT_EQ(text.substr(detail + 4), GetParam().detail);
}

// Names each test after its row, so that a failure shows which row broke. GoogleTest wants these
// names unique within a table and made of letters, digits or underscores: a new row's name must
// keep to that.
std::string row_name(const ::testing::TestParamInfo<ReportCase>& row) {
  return row.param.name;
}

// The hint depends on what else the typed text could mean. "2.5" under French has one other
// reading, so 2,5 is proposed; "2,500" under English has two, 2500 and 2.5, and both are given;
// "0,125" has one, because a group of thousands does not start with a lone 0. Rewritten values
// lose their trailing zeros: "-0,500" becomes -0.5. "2.5.5" gets no hint. A quoted text is cut
// after 40 characters, not bytes: the row of two-byte "é" comes back whole, while 40 digits
// followed by "é99" end in "…".
const ReportCase kConversionReports[] = {
    {"Empty",
     {"500", "", "20", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Volume de l'ampoule : le champ est vide."},
    {"Blank",
     {"500", "10", " \t\u00A0", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Posologie horaire : le champ est vide."},
    {"LineBreaksOnly",
     {"500", "10", "20", "\r\n"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Volume seringue (cc) : le champ est vide."},
    {"TypedOverflow",
     {"1E400", "10", "20", "50"},
     kFrench,
     "Erreur d'exécution '6' :",
     "Dosage de l'ampoule : «\u00A01E400\u00A0» est un nombre trop grand."},
    {"PeriodUnderFrench",
     {"2.5", "10", "20", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A02.5\u00A0» n'est pas un nombre. "
     "Le séparateur décimal attendu est «\u00A0,\u00A0» : écrivez 2,5."},
    {"CommaUnderEnglish",
     {"2,5", "10", "20", "50"},
     kEnglish,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A02,5\u00A0» n'est pas un nombre. "
     "Le séparateur décimal attendu est «\u00A0.\u00A0» : écrivez 2.5."},
    // Never 125 mg: an eighth of a milligram typed with a comma.
    {"ZeroGroupUnderEnglish",
     {"0,125", "10", "20", "50"},
     kEnglish,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A00,125\u00A0» n'est pas un nombre. "
     "Le séparateur décimal attendu est «\u00A0.\u00A0» : écrivez 0.125."},
    {"NegativeZeroGroupUnderEnglish",
     {"500", "-0,500", "20", "50"},
     kEnglish,
     "Erreur d'exécution '13' :",
     "Volume de l'ampoule : «\u00A0-0,500\u00A0» n'est pas un nombre. "
     "Le séparateur décimal attendu est «\u00A0.\u00A0» : écrivez -0.5."},
    {"ZeroGroupUnderGerman",
     {"500", "10", "0.125", "50"},
     kGerman,
     "Erreur d'exécution '13' :",
     "Posologie horaire : «\u00A00.125\u00A0» n'est pas un nombre. "
     "Le séparateur décimal attendu est «\u00A0,\u00A0» : écrivez 0,125."},
    {"PeriodUnderGerman",
     {"500", "12.5", "20", "50"},
     kGerman,
     "Erreur d'exécution '13' :",
     "Volume de l'ampoule : «\u00A012.5\u00A0» n'est pas un nombre. "
     "Le séparateur décimal attendu est «\u00A0,\u00A0» : écrivez 12,5."},
    // A comma or a period that could group thousands or mark the decimal:
    // both readings are written out, so that the nurse picks the value she
    // meant and no hint turns her thousand into one.
    {"TwoReadingsUnderEnglish",
     {"2,500", "10", "20", "50"},
     kEnglish,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A02,500\u00A0» n'est pas un nombre. "
     "«\u00A0,\u00A0» se lit de deux façons : écrivez 2500 s'il groupe des "
     "milliers, ou 2.5 s'il marque la décimale."},
    {"ThousandUnderFrench",
     {"1.000", "10", "20", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A01.000\u00A0» n'est pas un nombre. "
     "«\u00A0.\u00A0» se lit de deux façons : écrivez 1000 s'il groupe des "
     "milliers, ou 1 s'il marque la décimale."},
    {"TwoReadingsUnderGerman",
     {"500", "10", "1.500", "50"},
     kGerman,
     "Erreur d'exécution '13' :",
     "Posologie horaire : «\u00A01.500\u00A0» n'est pas un nombre. "
     "«\u00A0.\u00A0» se lit de deux façons : écrivez 1500 s'il groupe des "
     "milliers, ou 1,5 s'il marque la décimale."},
    {"GroupedOnlyUnderEnglish",
     {"1,250.5", "10", "20", "50"},
     kEnglish,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A01,250.5\u00A0» n'est pas un nombre. "
     "Les chiffres ne se groupent pas par «\u00A0,\u00A0» : écrivez "
     "1250.5."},
    {"GermanFormUnderEnglish",
     {"1.250,5", "10", "20", "50"},
     kEnglish,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A01.250,5\u00A0» n'est pas un nombre. "
     "Le séparateur décimal attendu est «\u00A0.\u00A0» : écrivez "
     "1250.5."},
    {"NoHintForAReadingTooLongToBeADose",
     {"1,12345678901234567890123456789012345678901", "10", "20", "50"},
     kEnglish,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : "
     "«\u00A01,12345678901234567890123456789012345678…\u00A0» "
     "n'est pas un nombre."},
    {"NoHintWhenMendingDoesNotHelp",
     {"2.5.5", "10", "20", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A02.5.5\u00A0» n'est pas un nombre."},
    {"LongTextIsCut",
     {"500", "10", "20", "1234567890123456789012345678901234567890é99"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Volume seringue (cc) : "
     "«\u00A01234567890123456789012345678901234567890…\u00A0» "
     "n'est pas un nombre."},
    {"FortyAccentedCharactersAreWhole",
     {"500", "10", "20", "éééééééééééééééééééééééééééééééééééééééé"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Volume seringue (cc) : "
     "«\u00A0éééééééééééééééééééééééééééééééééééééééé\u00A0» "
     "n'est pas un nombre."},
};

// The prefix keeps the tables apart in the test names, as in
// Conversion/Report.SaysWhatToCorrect/Empty, so two tables may use the same row name.
INSTANTIATE_TEST_SUITE_P(Conversion, Report,
                         ::testing::ValuesIn(kConversionReports), row_name);

// What was typed is quoted on one line, every character visible: a line
// break would split the report, a NUL would cut it short in MessageBoxW, a
// bidi override would turn the rest of it right to left.
const ReportCase kQuotingReports[] = {
    {"LineBreakInside",
     {"5\r\n00", "10", "20", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A05\u240D\u240A00\u00A0» "
     "n'est pas un nombre."},
    {"Nul",
     {std::string_view("5\0"
                       "00",
                       4),
      "10", "20", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A05\u240000\u00A0» n'est pas un nombre."},
    {"TabInside",
     {"500", "1\t0", "20", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Volume de l'ampoule : «\u00A01\u24090\u00A0» n'est pas un nombre."},
    {"Delete",
     {"500", "10", "2\x7F", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Posologie horaire : «\u00A02\u2421\u00A0» n'est pas un nombre."},
    {"RightToLeftOverride",
     {"500", "10", "20", "\u202E05"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Volume seringue (cc) : «\u00A0[U+202E]05\u00A0» n'est pas un nombre."},
    {"NextLineControl",
     {"5\u008500", "10", "20", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A05[U+0085]00\u00A0» n'est pas un nombre."},
    {"LineSeparatorInside",
     {"5\u202800", "10", "20", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A05[U+2028]00\u00A0» n'est pas un nombre."},
    {"ZeroWidthSpace",
     {"5\u200B00", "10", "20", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A05[U+200B]00\u00A0» n'est pas un nombre."},
    {"LanguageTag",
     {"5\U000E0041", "10", "20", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A05[U+E0041]\u00A0» n'est pas un nombre."},
    {"MalformedByte",
     {"5\xFF"
      "0",
      "10", "20", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A05\uFFFD0\u00A0» n'est pas un nombre."},
    {"TruncatedSequence",
     {"5\xC3", "10", "20", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A05\uFFFD\u00A0» n'est pas un nombre."},
    // A stand-in counts as the one character it stands for.
    {"ManyControlsAreCut",
     {"\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
      "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
      "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01",
      "10", "20", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A0"
     "\u2401\u2401\u2401\u2401\u2401\u2401\u2401\u2401\u2401\u2401"
     "\u2401\u2401\u2401\u2401\u2401\u2401\u2401\u2401\u2401\u2401"
     "\u2401\u2401\u2401\u2401\u2401\u2401\u2401\u2401\u2401\u2401"
     "\u2401\u2401\u2401\u2401\u2401\u2401\u2401\u2401\u2401\u2401"
     "…\u00A0» n'est pas un nombre."},
    {"PrintableNonAsciiIsKept",
     {"5\u00A0mg\u202F/\u00A0h", "10", "20", "50"},
     kFrench,
     "Erreur d'exécution '13' :",
     "Dosage de l'ampoule : «\u00A05\u00A0mg\u202F/\u00A0h\u00A0» "
     "n'est pas un nombre."},
};

// In the rows above, an ASCII control character is quoted as its picture, at U+2400 plus its code:
// a tab (9) as U+2409, with DEL apart at U+2421. Other invisible characters are spelled out, such
// as [U+202E], and malformed bytes become U+FFFD. The row of 42 controls shows 40 pictures and
// then "…". Two literals are split on purpose: "\000" would be read as a single octal escape and
// "\xFF0" as a single hexadecimal one. The NUL row also gives its length, 4, because a view made
// from a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(Quoting, Report, ::testing::ValuesIn(kQuotingReports),
                         row_name);

// Every arithmetic fault says, in the nurse's words, what could not be
// computed, why, and which fields to check, by the captions she sees.
const ReportCase kArithmeticReports[] = {
    {"StartUpZeros",
     {"0", "0", "0", "0"},
     kFrench,
     "Erreur d'exécution '6' :",
     "Le débit n'a pas pu être calculé : le dosage de l'ampoule et la "
     "posologie horaire valent 0.\r\n"
     "Vérifiez «\u00A0Dosage de l'ampoule\u00A0» et «\u00A0Posologie "
     "horaire\u00A0»."},
    {"DoseZero",
     {"0", "10", "20", "50"},
     kFrench,
     "Erreur d'exécution '11' :",
     "Le débit n'a pas pu être calculé : le dosage de l'ampoule vaut 0.\r\n"
     "Vérifiez «\u00A0Dosage de l'ampoule\u00A0»."},
    {"QuotientTooLarge",
     {"1E-300", "10", "1E300", "50"},
     kEnglish,
     "Erreur d'exécution '6' :",
     "Le débit n'a pas pu être calculé : le résultat serait trop grand, une "
     "valeur est sans doute mal saisie.\r\n"
     "Vérifiez «\u00A0Dosage de l'ampoule\u00A0» et «\u00A0Posologie "
     "horaire\u00A0»."},
    {"ProductTooLarge",
     {"1", "0", "1E300", "1E10"},
     kEnglish,
     "Erreur d'exécution '6' :",
     "Le débit n'a pas pu être calculé : le résultat serait trop grand, une "
     "valeur est sans doute mal saisie.\r\n"
     "Vérifiez «\u00A0Volume seringue (cc)\u00A0», «\u00A0Dosage de "
     "l'ampoule\u00A0», «\u00A0Volume de l'ampoule\u00A0» et "
     "«\u00A0Posologie horaire\u00A0»."},
    {"DiluentVolumeTooLarge",
     {"1", "-1E308", "1", "1.5E308"},
     kEnglish,
     "Erreur d'exécution '6' :",
     "Le volume de dilution n'a pas pu être calculé : le résultat serait "
     "trop grand, une valeur est sans doute mal saisie.\r\n"
     "Vérifiez «\u00A0Volume seringue (cc)\u00A0» et «\u00A0Volume de "
     "l'ampoule\u00A0»."},
};

// The largest double is about 1.8E308, and three rows above pass it at different steps: 1E300 /
// 1E-300 is 1E600, 1E300 times 1E10 is 1E310, and 1.5E308 less -1E308 is 2.5E308. That last row
// also types a negative volume, yet expects the overflow: an arithmetic failure is reported ahead
// of the rule on negative values. With a dose of 0, an hourly dose of 20 gives error 11, but 0
// over 0 gives error 6.
INSTANTIATE_TEST_SUITE_P(Arithmetic, Report,
                         ::testing::ValuesIn(kArithmeticReports), row_name);

// Values that no syringe can be: no error number, two lines to each rule
// broken, with the values as typed, then the fields to check.
// Columns: row name, fields (D, V, P, S), separators, the lines after the
// heading and its blank line.
struct ImpossibleReportCase {
  const char* name;
  FieldTexts texts;
  runtime::Separators separators;
  // All that follows the fixed heading, breaks included: for each broken rule, one line that
  // states it and one that names the fields to check.
  const char* lines;
};

// These reports have one blank line, under the heading, and no error number. `SaysWhatToCorrect`
// looks for a second blank line and would stop on them, hence a fixture and a test of their own.
class ImpossibleReport : public ::testing::TestWithParam<ImpossibleReportCase> {
};

// The whole text is compared, so a rule reported in excess or left out fails the row. The heading
// is made a `std::string` first because two C strings cannot be joined with `+`.
TEST_P(ImpossibleReport, SaysWhatNoSyringeCanBe) {
  const ErrorReport report = report_of(GetParam().texts, GetParam().separators);
  EXPECT_EQ(report.title, "Aide à la seringue électrique");
  EXPECT_EQ(report.text,
            std::string("Aucune seringue ne peut être préparée avec ces "
                        "valeurs :\r\n\r\n") +
                GetParam().lines);
}

// One row can break several rules: a syringe of "0,0" is both empty and too small for ampoules of
// 10,5 ml, so it expects two pairs of lines. Two negative values, however, share one rule, worded
// in the plural, each with its own unit. In the last row no value is zero, but 1E-300 / 1E300 is
// 1E-600, below the smallest double (about 4.9E-324), and rounds to 0; its wording differs from
// that of an hourly dose typed as 0.
const ImpossibleReportCase kImpossibleReports[] = {
    {"AmpoulesDoNotFit",
     {"500", "60", "20", "50"},
     kFrench,
     "Les ampoules (60 ml) ne tiennent pas dans la seringue (50 ml).\r\n"
     "Vérifiez «\u00A0Volume seringue (cc)\u00A0» et «\u00A0Volume de "
     "l'ampoule\u00A0»."},
    // The values as typed, the blanks and line break of a pasted cell aside.
    {"SyringeLeftAtZero",
     {"500", "10,5\r\n", "20", " 0,0 "},
     kFrench,
     "La seringue ne peut pas avoir un volume nul (0,0 ml).\r\n"
     "Vérifiez «\u00A0Volume seringue (cc)\u00A0».\r\n"
     "Les ampoules (10,5 ml) ne tiennent pas dans la seringue (0,0 ml).\r\n"
     "Vérifiez «\u00A0Volume seringue (cc)\u00A0» et «\u00A0Volume de "
     "l'ampoule\u00A0»."},
    {"HourlyDoseLeftAtZero",
     {"500", "10", "0", "50"},
     kFrench,
     "Une posologie horaire nulle (0 mg/h) arrêterait le pousse-seringue : "
     "ce n'est pas une perfusion.\r\nVérifiez «\u00A0Posologie "
     "horaire\u00A0»."},
    {"OneNegativeValue",
     {"-500", "10", "20", "50"},
     kFrench,
     "Une quantité ne peut pas être négative (-500 mg).\r\n"
     "Vérifiez «\u00A0Dosage de l'ampoule\u00A0»."},
    {"TwoNegativeValues",
     {"-500", "10", "-2,5", "50"},
     kFrench,
     "Les quantités ne peuvent pas être négatives (-500 mg, -2,5 mg/h).\r\n"
     "Vérifiez «\u00A0Dosage de l'ampoule\u00A0» et «\u00A0Posologie "
     "horaire\u00A0»."},
    {"RateUnderflows",
     {"1E300", "10", "1E-300", "50"},
     kEnglish,
     "Le débit, trop petit, s'arrondit à 0 ml/h (1E-300 mg/h d'une ampoule "
     "de 1E300 mg).\r\nVérifiez «\u00A0Dosage de l'ampoule\u00A0» et "
     "«\u00A0Posologie horaire\u00A0»."},
};

// `row_name` takes a `ReportCase` row, so the tables of other row types name their tests with a
// generic lambda.
INSTANTIATE_TEST_SUITE_P(Impossible, ImpossibleReport,
                         ::testing::ValuesIn(kImpossibleReports),
                         [](const auto& row) {
                           return std::string(row.param.name);
                         });

// Once the report is dismissed the window puts the nurse on the first field
// it names. Columns: row name, fields (D, V, P, S), that field.
struct FirstFieldCase {
  const char* name;
  FieldTexts texts;
  Field field;
};

class FieldToCorrect : public ::testing::TestWithParam<FirstFieldCase> {};

// French separators serve each row because no text in this table holds a comma or a period.
TEST_P(FieldToCorrect, IsTheFirstFieldTheReportNames) {
  EXPECT_EQ(report_of(GetParam().texts, kFrench).field_to_correct,
            GetParam().field);
}

// The field expected is the first one the report names, not the first in the order D, V, P, S:
// when the ampoules do not fit, it is the syringe volume, the last of the four texts. The last row
// breaks two rules, a negative ampoule volume and an hourly dose of 0, and expects the field of
// the negative value.
const FirstFieldCase kFirstFieldCases[] = {
    {"NotANumber", {"500", "10", "abc", "50"}, Field::HourlyDose},
    {"StartUpZeros", {"0", "0", "0", "0"}, Field::Dose},
    {"ProductTooLarge", {"1", "0", "1E300", "1E10"}, Field::SyringeVolume},
    {"AmpoulesDoNotFit", {"500", "60", "20", "50"}, Field::SyringeVolume},
    {"NegativeAmpouleVolumeFirst",
     {"500", "-10", "0", "50"},
     Field::AmpouleVolume},
};

INSTANTIATE_TEST_SUITE_P(ErrorReport, FieldToCorrect,
                         ::testing::ValuesIn(kFirstFieldCases),
                         [](const auto& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace seringue::calc
