/*
 * Checks the form's model without opening a window: control geometry, tab order, separators, focus
 * selection, units and the boxes shown to the user. Geometry tests look a control up by name and
 * scale it through pixel_rect. Calculation tests pass four field texts and a pair of separators to
 * box_for_calculer, then compare the kind, title, text and field to correct of the Box they get
 * back. The tests only read shared tables, so they can run in any order.
 */
#include "shell/form_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calculer_cases.h"

namespace seringue::shell {

// GoogleTest finds this by argument-dependent lookup, which doesn't look into an unnamed
// namespace; it therefore stays in the enclosing one. Without it a failed comparison would print
// the rectangle's raw bytes.
void PrintTo(const PixelRect& rect, std::ostream* out) {
  *out << '(' << rect.left << ", " << rect.top << ", " << rect.width << ", "
       << rect.height << ')';
}

namespace {

// An unknown name records a failure and yields the first control, so the caller can go on with a
// valid reference while the test still fails.
const Control& control_named(std::string_view name) {
  const Control* control = find_control(name);
  if (control == nullptr) ADD_FAILURE() << "no control " << name;
  return control != nullptr ? *control : kForm1Controls[0];
}

// Columns: control, its rectangle at 96 dpi as the window's design gives it
// (left, top, width, height in pixels, in its container).
struct RectCase {
  const char* name;
  PixelRect at_96_dpi;
};

class ControlRect : public ::testing::TestWithParam<RectCase> {};

TEST_P(ControlRect, At96DpiIsTheDesignsPixels) {
  EXPECT_EQ(pixel_rect(control_named(GetParam().name), 96, Origin::Container),
            GetParam().at_96_dpi);
}

// At 96 dpi a pixel is 15 twips: Label10's left of 3360 twips and width of 1335 give 224 and 89.
// Label3 lies in Frame1, so its 8 and 16 count from the frame's corner, not the window's.
const RectCase kDesign[] = {
    {"Label1", {16, 8, 201, 25}},      {"Label2", {16, 24, 209, 17}},
    {"Image1", {216, 0, 95, 40}},      {"Frame1", {8, 40, 297, 65}},
    {"Label3", {8, 16, 281, 41}},      {"Label11", {16, 112, 105, 17}},
    {"txtVS", {128, 112, 57, 19}},     {"Label12", {192, 112, 25, 17}},
    {"Label10", {224, 112, 89, 17}},   {"Label4", {16, 136, 105, 17}},
    {"txtDosage", {128, 136, 57, 19}}, {"Label8", {192, 136, 25, 17}},
    {"Command1", {256, 136, 49, 33}},  {"Label6", {16, 160, 105, 17}},
    {"txtVolume", {128, 160, 57, 19}}, {"Label7", {192, 160, 25, 17}},
    {"Command2", {256, 176, 49, 33}},  {"Label5", {16, 184, 105, 17}},
    {"txtPoso", {128, 184, 57, 19}},   {"Label9", {192, 184, 41, 17}},
};

INSTANTIATE_TEST_SUITE_P(Form1, ControlRect, ::testing::ValuesIn(kDesign),
                         [](const auto& row) {
                           return std::string(row.param.name);
                         });

TEST(PixelRect, EveryControlOfTheTableIsInTheDesign) {
  // Each row above looks its control up by name, and row names can't repeat within the suite.
  // Equal counts then show that no control was added to the table without a row here.
  EXPECT_EQ(std::size(kForm1Controls), std::size(kDesign));
}

TEST(PixelRect, ClientAreaAddsTheContainersOffset) {
  const Control& label3 = control_named("Label3");
  // Frame1 stands at (8, 40), so Label3's (8, 16) becomes (16, 56); the size is unchanged.
  EXPECT_EQ(pixel_rect(label3, 96, Origin::ClientArea),
            (PixelRect{16, 56, 281, 41}));
  // Frame1 at 144 dpi is (12, 60); Label3 in it (12, 24, 421.5 -> 422, 61.5
  // -> 62), each rounded on its own.
  EXPECT_EQ(pixel_rect(label3, 144, Origin::Container),
            (PixelRect{12, 24, 422, 62}));
  // The frame's (12, 60) plus the label's (12, 24) gives (24, 84).
  EXPECT_EQ(pixel_rect(label3, 144, Origin::ClientArea),
            (PixelRect{24, 84, 422, 62}));
  // A control of the window itself is the same from either origin.
  EXPECT_EQ(pixel_rect(control_named("txtVS"), 144, Origin::ClientArea),
            (PixelRect{192, 168, 86, 29}));
}

// The height shows the rounding to the nearest pixel: 213 becomes 266.25 and then 266 at 120 dpi,
// but 319.5 and then 320 at 144 dpi.
TEST(PixelRect, ClientAreaAtEachDpi) {
  EXPECT_EQ(client_area(96), (PixelRect{0, 0, 312, 213}));
  EXPECT_EQ(client_area(120), (PixelRect{0, 0, 390, 266}));
  EXPECT_EQ(client_area(144), (PixelRect{0, 0, 468, 320}));
}

// 3360 + 1335 twips end 15 twips past the 4680 of the client area.
TEST(Overhang, OnlyTheWebAddressReachesBeyondTheWindow) {
  // 224 + 89 is 313, one pixel past the width of 312. At 192 dpi the same 15 twips make two
  // pixels.
  EXPECT_EQ(overhang(control_named("Label10"), 96), 1);
  EXPECT_EQ(overhang(control_named("Label10"), 192), 2);
  for (const Control& control : kForm1Controls) {
    if (control.name == "Label10") continue;
    // A control that ends inside the window has an overhang of 0, not a negative one.
    EXPECT_EQ(overhang(control, 96), 0) << control.name;
    EXPECT_EQ(overhang(control, 144), 0) << control.name;
  }
}

TEST(TabCycle, FollowsTheTabIndices) {
  std::vector<std::string_view> names;
  // The cycle holds pointers to controls, so names are compared to make a failure readable. The
  // order isn't that of the screen: the button Command1 comes before the first field.
  for (const Control* stop : kTabCycle) names.push_back(stop->name);
  EXPECT_EQ(names,
            (std::vector<std::string_view>{"Command1", "txtDosage", "txtPoso",
                                           "txtVolume", "Command2", "txtVS"}));
}

// Columns: name, the desktop's decimal and grouping texts, the separators.
struct SeparatorCase {
  const char* name;
  std::string_view decimal;
  std::string_view grouping;
  char32_t expected_decimal;
  char32_t expected_grouping;
};

class SeparatorsOf : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(SeparatorsOf, TakesTheFirstCharacter) {
  const runtime::Separators separators =
      separators_of(GetParam().decimal, GetParam().grouping);
  EXPECT_EQ(separators.decimal, GetParam().expected_decimal);
  EXPECT_EQ(separators.grouping, GetParam().expected_grouping);
}

// A character may take several bytes: U+202F takes three in UTF-8 and U+1D7CE four, so taking the
// first byte would fail these rows. An empty text falls back to the period or the comma, and so
// does a malformed one, such as a lone 0xFF or a 0xC3 with nothing after it.
const SeparatorCase kSeparatorCases[] = {
    {"French", ",", "\u202F", U',', U'\u202F'},
    {"English", ".", ",", U'.', U','},
    {"Swiss", ".", "\u2019", U'.', U'\u2019'},
    {"Impossible", "?", "~", U'?', U'~'},
    {"LongerTextsKeepTheirFirstCharacter", "\u066B\u066B", "\u00A0x", U'\u066B',
     U'\u00A0'},
    {"CharacterBeyondTheBasicPlane", "\U0001D7CE", ",", U'\U0001D7CE', U','},
    {"NoneGiven", "", "", U'.', U','},
    {"MalformedIsNone", "\xFF", "\xC3", U'.', U','},
};

INSTANTIATE_TEST_SUITE_P(Desktop, SeparatorsOf,
                         ::testing::ValuesIn(kSeparatorCases),
                         [](const auto& row) {
                           return std::string(row.param.name);
                         });

// The box shows the worked example's title and lines as the Calculer case
// table writes them, one line after another.
TEST(BoxForCalculer, WorkedExampleShowsTheResultBox) {
  // std::get throws if the case table gives this row another kind of outcome, which fails the test
  // before anything is compared.
  const auto& expected = std::get<calc::cases::ResultExpected>(
      calc::cases::case_named("WorkedExample").calculation->outcome);
  // The line break goes before each line but the first, so the expected text has none at its end.
  std::string lines;
  for (std::string_view line : *expected.lines) {
    lines += (lines.empty() ? "" : "\r\n") + std::string(line);
  }
  const Box box = box_for_calculer({"500", "10", "20", "50"}, {U',', U' '});
  EXPECT_EQ(box.kind, Box::Kind::Result);
  EXPECT_EQ(box.title, *expected.title);
  EXPECT_EQ(box.field_to_correct, std::nullopt);
  EXPECT_EQ(box.text, lines);
}

TEST(BoxForCalculer, StartUpZerosShowTheErrorReport) {
  // The rate is hourly dose times syringe volume over ampoule dose. Here that is 0 over 0,
  // reported as error 6; a zero dose alone gives 1000 over 0 and error 11, as in the first row of
  // kReportTexts. Two fields are named in the text, but only the dose is the field to correct.
  const Box box = box_for_calculer({"0", "0", "0", "0"}, {U',', U' '});
  EXPECT_EQ(box.kind, Box::Kind::ErrorReport);
  EXPECT_EQ(box.title, "Aide à la seringue électrique");
  EXPECT_EQ(box.field_to_correct, calc::Field::Dose);
  EXPECT_EQ(box.text,
            "Erreur d'exécution '6' :\r\n\r\nDépassement de capacité\r\n\r\n"
            "Le débit n'a pas pu être calculé : le dosage de l'ampoule et la "
            "posologie horaire valent 0.\r\n"
            "Vérifiez «\u00A0Dosage de l'ampoule\u00A0» et "
            "«\u00A0Posologie horaire\u00A0».");
}

// Every digit of a long rate, the diluent's fraction, each line on its own.
TEST(BoxForCalculer, ALongResultWritesEveryDigit) {
  // The rate is 7 * 50 / 3, written to 15 significant digits, and the diluent is 50 - 2.5 = 47.5
  // ml. The comma is read as the decimal separator, yet the result is written with a period.
  const Box box = box_for_calculer({"3", "2,5", "7", "50"}, {U',', U' '});
  EXPECT_EQ(box.kind, Box::Kind::Result);
  EXPECT_EQ(box.title, "Calcul de la PIV");
  EXPECT_EQ(box.text,
            "Calcul du débit en ml/h\r\n"
            "Dose ampoule(s): 3 mg\r\n"
            "Diluer la ou les ampoules dans 47.5 ml de sérum Phy ou Glc\r\n"
            "Débit =  116.666666666667ml/h\r\n"
            "Equivalent à: 7 mg/h");
}

TEST(BoxForCalculer, ReadsUnderTheSeparatorsGiven) {
  const Box french = box_for_calculer({"2,5", "10", "20", "50"}, {U',', U' '});
  EXPECT_EQ(french.kind, Box::Kind::Result);
  EXPECT_NE(french.text.find("Dose ampoule(s): 2.5 mg"), std::string::npos);
  // 0.5 * 50 / 2.5 gives a rate of 10, so both fractions must have been read as such. Had either
  // lost its comma, the rate would differ.
  const Box french_rate =
      box_for_calculer({"2,5", "10", "0,5", "50"}, {U',', U'\u00A0'});
  EXPECT_NE(french_rate.text.find("Débit =  10ml/h\r\n"
                                  "Equivalent à: 0.5 mg/h"),
            std::string::npos)
      << french_rate.text;
  const Box english_rate =
      box_for_calculer({"500", "10", "2.5", "50"}, {U'.', U','});
  EXPECT_NE(english_rate.text.find("Equivalent à: 2.5 mg/h"), std::string::npos)
      << english_rate.text;
  // With the comma as the grouping separator, "2,5" is refused; it is read neither as 2.5 nor as
  // 25.
  const Box english = box_for_calculer({"2,5", "10", "20", "50"}, {U'.', U','});
  EXPECT_EQ(english.kind, Box::Kind::ErrorReport);
  EXPECT_NE(english.text.find("«\u00A02,5\u00A0» n'est pas un nombre."),
            std::string::npos);
}

TEST(BoxForCalculer, AnImpossibleSyringeShowsTheErrorReport) {
  // Ampoules of 60 ml would leave 50 - 60 = -10 ml for the diluent. The syringe's volume is the
  // field to correct, not the ampoule's.
  const Box box = box_for_calculer({"500", "60", "20", "50"}, {U',', U' '});
  EXPECT_EQ(box.kind, Box::Kind::ErrorReport);
  EXPECT_EQ(box.title, "Aide à la seringue électrique");
  EXPECT_EQ(box.field_to_correct, calc::Field::SyringeVolume);
  EXPECT_NE(box.text.find("Les ampoules (60 ml) ne tiennent pas dans la "
                          "seringue (50 ml)."),
            std::string::npos)
      << box.text;
}

// The whole report, the error's heading and text then what to correct, as
// every window shows it. Columns: row name, fields (D, V, P, S), the text.
struct ReportTextCase {
  const char* name;
  calc::FieldTexts texts;
  // Owns its text, because one row builds it by concatenation; a view of that temporary string
  // would dangle.
  std::string text;
};

class ReportText : public ::testing::TestWithParam<ReportTextCase> {};

TEST_P(ReportText, IsWrittenOutWhole) {
  const Box box = box_for_calculer(GetParam().texts, {U',', U' '});
  EXPECT_EQ(box.kind, Box::Kind::ErrorReport);
  EXPECT_EQ(box.title, "Aide à la seringue électrique");
  EXPECT_EQ(box.text, GetParam().text);
}

// A number too large, filling the whole field.
const std::string kTooLargeFillingTheField =
    std::string(kFieldLengthLimit - 4, '9') + "E999";

// Must stay below kTooLargeFillingTheField: both are initialised at run time, in the order they
// are defined, and a row copies that string. Its exponent of 999 is far beyond a double's range of
// about 1.8E308, and the report quotes only its first 40 characters before the ellipsis.
const ReportTextCase kReportTexts[] = {
    {"DoseZeroDividesByZero",
     {"0", "10", "20", "50"},
     "Erreur d'exécution '11' :\r\n\r\nDivision par zéro\r\n\r\n"
     "Le débit n'a pas pu être calculé : le dosage de l'ampoule vaut 0.\r\n"
     "Vérifiez «\u00A0Dosage de l'ampoule\u00A0»."},
    {"LettersAreATypeMismatch",
     {"abc", "10", "20", "50"},
     "Erreur d'exécution '13' :\r\n\r\nIncompatibilité de type\r\n\r\n"
     "Dosage de l'ampoule : «\u00A0abc\u00A0» n'est pas un nombre."},
    {"AccentedTextIsQuotedWhole",
     {"500", "10", "20", "cinquante élèves"},
     "Erreur d'exécution '13' :\r\n\r\nIncompatibilité de type\r\n\r\n"
     "Volume seringue (cc) : «\u00A0cinquante élèves\u00A0» n'est pas un "
     "nombre."},
    // Quoted cut short.
    {"TooLargeFillingTheField",
     {"500", "10", "20", kTooLargeFillingTheField},
     "Erreur d'exécution '6' :\r\n\r\nDépassement de capacité\r\n\r\n"
     "Volume seringue (cc) : «\u00A0" +
         std::string(40, '9') + "…\u00A0» est un nombre trop grand."},
};

INSTANTIATE_TEST_SUITE_P(Calculer, ReportText,
                         ::testing::ValuesIn(kReportTexts),
                         [](const auto& row) {
                           return std::string(row.param.name);
                         });

// Columns: row name, a field's text, whether taking the focus selects it.
struct FocusCase {
  const char* name;
  std::string_view text;
  bool selects_whole;
};

class FocusSelection : public ::testing::TestWithParam<FocusCase> {};

TEST_P(FocusSelection, OnlyTheStartZeroIsSelectedWhole) {
  EXPECT_EQ(selects_whole_on_focus(GetParam().text), GetParam().selects_whole);
}

// The text must be exactly "0": a trailing blank or a fraction counts as typed input, which taking
// the focus leaves unselected.
const FocusCase kFocusCases[] = {
    {"StartZero", "0", true},      {"TypedValue", "500", false},
    {"Empty", "", false},          {"ZeroWithFraction", "0,5", false},
    {"ZeroAndBlank", "0 ", false},
};

INSTANTIATE_TEST_SUITE_P(Field, FocusSelection,
                         ::testing::ValuesIn(kFocusCases), [](const auto& row) {
                           return std::string(row.param.name);
                         });

// Every text field starts with the text the focus rule selects.
TEST(FocusSelection, EveryFieldStartsSelectable) {
  for (const Control& control : kForm1Controls) {
    if (control.kind != ControlKind::TextField) continue;
    EXPECT_TRUE(selects_whole_on_focus(control.text)) << control.name;
  }
}

// The unit stands in two places, the description and the label beside the field, and the test
// holds both to the same text. A change of unit has to be made in each.
TEST(AccessibleDescription, IsTheUnitBesideTheField) {
  EXPECT_EQ(accessible_description(calc::Field::Dose), "mg");
  EXPECT_EQ(accessible_description(calc::Field::AmpouleVolume), "ml");
  EXPECT_EQ(accessible_description(calc::Field::HourlyDose), "mg/h");
  EXPECT_EQ(accessible_description(calc::Field::SyringeVolume), "ml");
  // The label to the right of each field shows the same unit.
  EXPECT_EQ(control_named("Label8").text, "mg");
  EXPECT_EQ(control_named("Label7").text, "ml");
  EXPECT_EQ(control_named("Label9").text, "mg/h");
  EXPECT_EQ(control_named("Label12").text, "ml");
}

TEST(BoxForEdit, AnEditThatFitsShowsNothing) {
  EXPECT_EQ(box_for_edit(calc::Field::Dose, 0), std::nullopt);
  // The limit itself still fits; 257 characters, checked at the end of the next test, is the first
  // length refused.
  EXPECT_EQ(box_for_edit(calc::Field::Dose, 256), std::nullopt);
}

TEST(BoxForEdit, ALongerEditIsRefusedWhole) {
  // Only the length is passed, so no text of ten million characters has to be built. The message
  // writes the count without grouping, and it tells the user that the field is unchanged, so the
  // edit mustn't be applied in part.
  const std::optional<Box> box =
      box_for_edit(calc::Field::HourlyDose, 10'485'760);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->kind, Box::Kind::ErrorReport);
  EXPECT_EQ(box->title, "Aide à la seringue électrique");
  EXPECT_EQ(box->field_to_correct, calc::Field::HourlyDose);
  EXPECT_EQ(box->text,
            "Posologie horaire : ce texte de 10485760 caractères est trop "
            "long pour être un nombre (au plus 256). Le champ n'a pas été "
            "modifié.");
  EXPECT_TRUE(box_for_edit(calc::Field::Dose, 257).has_value());
}

}  // namespace
}  // namespace seringue::shell
