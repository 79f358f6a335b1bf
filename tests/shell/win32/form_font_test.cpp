// The font choice at 96, 120 and 144 dpi, without changing the screen's:
// choose_form_font() is asked for each dpi, and the tests measure its font
// themselves, with their own margins, in each control's rectangle.
#include "shell/win32/form_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "caption_room.h"
#include "shell/form_layout.h"
#include "shell/win32/wide_text.h"
#include "text_measure.h"

namespace seringue::shell::win32 {
namespace {

// Twips to pixels, to the nearest.
int px(int twips, int dpi) { return (twips * dpi + 720) / 1440; }

using testing::group_title_inset;
using testing::push_button_margin;

// A name the table lacks records a failure and then yields the table's first control, so the
// reference stays usable and the calling test runs on to its end, marked as failed. ADD_FAILURE
// fits here because FAIL() returns without a value, which a function returning a reference cannot
// do.
const Control& entry(std::string_view name) {
  const Control* control = find_control(name);
  if (control == nullptr) ADD_FAILURE() << "no control " << name;
  return control != nullptr ? *control : kForm1Controls[0];
}

// The screen's device context, with a font of the test's own making
// selected into it.
class Measuring : public testing::TextMeasure {
 public:
  // The negative height asks Windows for the height of the characters rather than of the cell, the
  // same sense as FormFont's pixel_height. The members are built in the order they are declared,
  // so font_ exists before previous_'s initialiser selects it into the base's device context.
  Measuring(const FormFont& font, bool bold)
      : TextMeasure(GetDC(nullptr)),
        font_(CreateFontW(-font.pixel_height, 0, 0, 0,
                          bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_SWISS, font.face.c_str())),
        previous_(SelectObject(dc(), font_)) {}
  // A copy would delete the same font and release the same device context a second time.
  Measuring(const Measuring&) = delete;
  Measuring& operator=(const Measuring&) = delete;
  // The order matters: GDI does not delete a font while a device context holds it, so the earlier
  // font goes back first, and the context is released last.
  ~Measuring() {
    SelectObject(dc(), previous_);
    DeleteObject(font_);
    ReleaseDC(nullptr, dc());
  }

 private:
  HFONT font_;
  HGDIOBJ previous_;
};

// The dpi goes in as an argument, so a single screen can answer for all the dpi values tested. The
// font comes back by value, and the context is needed only for the choice itself.
FormFont chosen_at(int dpi) {
  const HDC dc = GetDC(nullptr);
  FormFont font = choose_form_font(dc, dpi);
  ReleaseDC(nullptr, dc);
  return font;
}

// The name is a pointer to a string literal, so rows can be copied freely with nothing to own.
struct CaptionAtDpi {
  const char* control;
  int dpi;
};

// GoogleTest finds this by argument-dependent lookup when it describes a parameter. Without it the
// row would be printed as raw bytes, a pointer among them.
void PrintTo(const CaptionAtDpi& row, std::ostream* out) {
  *out << row.control << " at " << row.dpi << " dpi";
}

// Builds names such as Label1_At96Dpi. GoogleTest wants letters, digits and underscores here, and
// a different name for each row of a suite.
std::string row_name(const char* control, int dpi) {
  return std::string(control) + "_At" + std::to_string(dpi) + "Dpi";
}

// Windows' scales of 100, 125 and 150 percent. The three parameterised suites on the chosen font
// draw on this list, so a value added here reaches each of them.
constexpr int kDpis[] = {96, 120, 144};

class EveryCaptionFits : public ::testing::TestWithParam<CaptionAtDpi> {};

// Measures the caption directly instead of asking caption_fits(), so a mistake in that rule cannot
// hide itself here. The font is chosen once for the form at this dpi; only the weight changes with
// the control.
TEST_P(EveryCaptionFits, InTheFontChosenForTheDpi) {
  const auto [name, dpi] = GetParam();
  const Control& control = entry(name);
  const FormFont font = chosen_at(dpi);
  SCOPED_TRACE(to_utf8(font.face) + " " + std::to_string(font.pixel_height) +
               " px");
  const Measuring measuring(font, control.bold);
  const std::wstring caption = to_utf16(control.text);
  const int width = px(control.rect.width, dpi);
  const int height = px(control.rect.height, dpi);
  switch (control.kind) {
    // Heights are compared in whole lines, not in pixels. A label 600 twips high is 40 pixels at
    // 96 dpi; with lines of 13 pixels it has room for 40 / 13 = 3 lines, and the odd pixel counts
    // for nothing. A label lower than one line has room for 0 and fails.
    case ControlKind::Label: {
      const int line = measuring.line_height();
      const SIZE needed = measuring.wrapped(
          caption, width,
          control.alignment == Alignment::Centre ? DT_CENTER : DT_LEFT);
      EXPECT_LE(needed.cx, width);
      EXPECT_LE(needed.cy / line, height / line)
          << "lines of " << line << " px";
      break;
    }
    // The caption stays on one line and keeps the margin on all four sides, hence twice the margin
    // in each direction.
    case ControlKind::Button: {
      const SIZE needed = measuring.one_line(caption);
      const int margin = push_button_margin(dpi).value();
      EXPECT_LE(needed.cx + 2 * margin, width);
      EXPECT_LE(needed.cy + 2 * margin, height);
      break;
    }
    // Only the width is checked: the title is a single line, with the inset kept at both its ends.
    case ControlKind::GroupBox:
      EXPECT_LE(
          measuring.one_line(caption).cx + 2 * group_title_inset(dpi).value(),
          width);
      break;
    // These kinds have no caption to measure. A row that names one fails instead of passing
    // without a check.
    case ControlKind::TextField:
    case ControlKind::Picture:
      FAIL() << name << " has no caption";
  }
}

// Crosses 15 controls with 3 dpi values, 45 rows in all. The names are written out rather than
// read from the table, so a new control with a caption has to be added here to be measured.
std::vector<CaptionAtDpi> every_caption_at_every_dpi() {
  std::vector<CaptionAtDpi> rows;
  for (const char* control :
       {"Label1", "Label2", "Frame1", "Label3", "Label11", "Label12", "Label10",
        "Label4", "Label8", "Command1", "Label6", "Label7", "Command2",
        "Label5", "Label9"}) {
    for (const int dpi : kDpis) rows.push_back({control, dpi});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Captions, EveryCaptionFits,
                         ::testing::ValuesIn(every_caption_at_every_dpi()),
                         [](const ::testing::TestParamInfo<CaptionAtDpi>& row) {
                           return row_name(row.param.control, row.param.dpi);
                         });

// The captions that say which quantity a field takes: cut after "de" or
// before "(cc)", they no longer do.
struct QuantityCaption {
  const char* control;
  const wchar_t* caption;
  // Has to be the very end of the caption, since the test cuts it off by its length.
  const wchar_t* last_word;
};

struct QuantityCaptionAtDpi {
  QuantityCaption quantity;
  int dpi;
};

void PrintTo(const QuantityCaptionAtDpi& row, std::ostream* out) {
  *out << row.quantity.control << " at " << row.dpi << " dpi";
}

class QuantityCaptionShowsWhole
    : public ::testing::TestWithParam<QuantityCaptionAtDpi> {};

// Stricter than the fit rule for labels: the caption may not wrap even where the label has height
// for a second line.
TEST_P(QuantityCaptionShowsWhole, OnOneLineUpToItsLastWord) {
  const auto [quantity, dpi] = GetParam();
  const Control& control = entry(quantity.control);
  const std::wstring caption = quantity.caption;
  // Ties the literal to the layout table. If the table's wording changes, the test stops here
  // instead of measuring a text the form no longer shows.
  ASSERT_EQ(to_utf16(control.text), caption);
  // Guards the subtraction of lengths below, which would wrap round if the last word were longer
  // than the caption.
  ASSERT_TRUE(caption.ends_with(quantity.last_word));
  const Measuring measuring(chosen_at(dpi), control.bold);
  const int width = px(control.rect.width, dpi);
  const int line = measuring.line_height();
  EXPECT_EQ(measuring.wrapped(caption, width, DT_LEFT).cy, line)
      << "the caption wraps: its last line is below the label";
  // Keeps the space before the last word: "Volume seringue (cc)" has 20 characters and "(cc)" has
  // 4, which leaves the 16 of "Volume seringue ".
  const std::wstring before_last_word =
      caption.substr(0, caption.size() - std::wcslen(quantity.last_word));
  // The last word has to start inside the label, hence strictly less; the next check has it end
  // there too.
  EXPECT_LT(measuring.one_line(before_last_word).cx, width);
  EXPECT_LE(measuring.one_line(caption).cx, width)
      << to_utf8(quantity.last_word) << " ends beyond the label";
  EXPECT_LE(line, px(control.rect.height, dpi));
}

// Three captions at three dpi values make nine rows.
std::vector<QuantityCaptionAtDpi> quantity_captions_at_every_dpi() {
  const QuantityCaption quantities[] = {
      {"Label4", L"Dosage de l'ampoule", L"l'ampoule"},
      {"Label6", L"Volume de l'ampoule", L"l'ampoule"},
      {"Label11", L"Volume seringue (cc)", L"(cc)"}};
  std::vector<QuantityCaptionAtDpi> rows;
  for (const QuantityCaption& quantity : quantities) {
    for (const int dpi : kDpis) rows.push_back({quantity, dpi});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Quantities, QuantityCaptionShowsWhole,
    ::testing::ValuesIn(quantity_captions_at_every_dpi()),
    [](const ::testing::TestParamInfo<QuantityCaptionAtDpi>& row) {
      return row_name(row.param.quantity.control, row.param.dpi);
    });

// The faces the layout table names, the design's first.
std::vector<std::wstring> table_faces() {
  // The order is kept as the table gives it, since FormFontFace reads it as the order of
  // preference.
  std::vector<std::wstring> faces{to_utf16(kForm1.font_family)};
  for (const std::string_view family : kForm1.fallback_families) {
    faces.push_back(to_utf16(family));
  }
  return faces;
}

// True when the system draws in the face itself, not in one the font mapper
// stands in for it.
bool system_has(const std::wstring& face) {
  // CreateFontW succeeds even for a face that is not installed, so the answer comes from
  // GetTextFaceW, which names the face really selected. The height of 11 is only there to make a
  // font; the name alone is compared, without regard to case.
  const HDC dc = GetDC(nullptr);
  const HFONT font =
      CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                  DEFAULT_PITCH | FF_SWISS, face.c_str());
  const HGDIOBJ previous = SelectObject(dc, font);
  wchar_t drawn[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, drawn);
  SelectObject(dc, previous);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  return _wcsicmp(drawn, face.c_str()) == 0;
}

// Asks caption_fits() about each control of the form, stopping at the first that does not fit. The
// result is kept in a variable so that the context can be released before returning.
bool every_caption_fits(const FormFont& font, int dpi) {
  const HDC dc = GetDC(nullptr);
  const bool fit =
      std::all_of(std::begin(kForm1Controls), std::end(kForm1Controls),
                  [&](const Control& control) {
                    return caption_fits(dc, control, font, dpi);
                  });
  ReleaseDC(nullptr, dc);
  return fit;
}

class FormFontFace : public ::testing::TestWithParam<int> {};

// Of the table's faces, the design's and then its fallbacks, the first the
// system has in which every caption fits, at the size chosen.
TEST_P(FormFontFace, IsTheFirstOfTheTablesFacesThatTheSystemHasAndThatFits) {
  const int dpi = GetParam();
  const FormFont font = chosen_at(dpi);
  const std::vector<std::wstring> faces = table_faces();
  const auto chosen = std::find(faces.begin(), faces.end(), font.face);
  // Has to stop the test: with a face outside the table, the loop below would run over the whole
  // list and judge faces that were never passed over.
  ASSERT_NE(chosen, faces.end()) << to_utf8(font.face) << " is not the table's";
  for (auto face = faces.begin(); face != chosen; ++face) {
    SCOPED_TRACE(to_utf8(*face));
    EXPECT_FALSE(system_has(*face) &&
                 every_caption_fits({*face, font.pixel_height}, dpi));
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, FormFontFace, ::testing::ValuesIn(kDpis),
                         [](const ::testing::TestParamInfo<int>& row) {
                           return "At" + std::to_string(row.param) + "Dpi";
                         });

// A point is 1/72 inch, so 8.25 points are 8.25 * 96 / 72 = 11 pixels at 96 dpi. At 120 dpi that
// gives 13.75, rounded to 14; at 144 dpi 16.5, where the half goes up to 17; at 192 dpi exactly
// 22.
TEST(FormFont,
     EightPointTwentyFiveIsElevenFourteenSeventeenAndTwentyTwoPixels) {
  EXPECT_EQ(nominal_pixel_height(96), 11);
  EXPECT_EQ(nominal_pixel_height(120), 14);
  EXPECT_EQ(nominal_pixel_height(144), 17);
  EXPECT_EQ(nominal_pixel_height(192), 22);
}

TEST(FormFont, AtNinetySixDpiItIsTheWindowsOwnMsSansSerifAtFullSize) {
  EXPECT_EQ(chosen_at(96), (FormFont{L"MS Sans Serif", 11}));
}

// The cut this choice is there for: at full size, the wanted face's pixel
// height outgrows the label's.
TEST(FormFont, AtHigherDpiTheWantedFaceAtFullSizeWouldCutVolumeSeringue) {
  const HDC dc = GetDC(nullptr);
  for (const auto& [dpi, height] : {std::pair{120, 14}, std::pair{144, 17}}) {
    SCOPED_TRACE(dpi);
    const FormFont full_size{L"MS Sans Serif", height};
    EXPECT_FALSE(caption_fits(dc, entry("Label11"), full_size, dpi));
    // Confirms caption_fits()'s refusal with a measurement of the test's own. 1575 twips are 131
    // pixels at 120 dpi and 158 at 144.
    EXPECT_GT(Measuring(full_size, false).one_line(L"Volume seringue (cc)").cx,
              px(1575, dpi));
    EXPECT_NE(chosen_at(dpi), full_size);
  }
  ReleaseDC(nullptr, dc);
}

// With the faces Debian's Wine has, a narrower face fits at full size: the
// size drops only where no face fits.
TEST(FormFont, AtHigherDpiANarrowerFaceKeepsTheFullSize) {
  // The full sizes that nominal_pixel_height() gives at these dpi values. Only the size is pinned;
  // which face reaches it is left to the table's order.
  EXPECT_EQ(chosen_at(120).pixel_height, 14);
  EXPECT_EQ(chosen_at(144).pixel_height, 17);
}

TEST(FormFont, WhereNoFaceFitsAtFullSizeTheSizeStepsDownUntilOneDoes) {
  // 80 pixels for a caption every face draws wider at 11 pixels.
  const Control narrow_label[] = {{"Narrow",
                                   ControlKind::Label,
                                   "Volume seringue (cc)",
                                   {0, 0, 1200, 255},
                                   0}};
  const HDC dc = GetDC(nullptr);
  // Passing a table of one control makes that label alone decide. At 96 dpi a pixel is 15 twips,
  // so its 1200 by 255 twips are 80 by 17 pixels.
  const FormFont font = choose_form_font(dc, 96, narrow_label);
  ReleaseDC(nullptr, dc);
  SCOPED_TRACE(to_utf8(font.face));
  EXPECT_LT(font.pixel_height, 11);
  EXPECT_LE(Measuring(font, false).one_line(L"Volume seringue (cc)").cx, 80);
  // One pixel more in the same face must overflow, which shows that the size went down no further
  // than it had to.
  const FormFont one_pixel_more{font.face, font.pixel_height + 1};
  EXPECT_GT(
      Measuring(one_pixel_more, false).one_line(L"Volume seringue (cc)").cx,
      80);
}

// The fit rule on controls made up for it, at 96 dpi in the wanted font.
struct FitCase {
  const char* name;
  Control control;
  bool fits;
};

// Shows the case's name in place of the struct's raw bytes.
void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class FitRule : public ::testing::TestWithParam<FitCase> {};

// Only the control varies between the cases; font and dpi stay fixed, so each answer depends on
// the control's kind, text and rectangle.
TEST_P(FitRule, DecidesWhetherTheCaptionFits) {
  const HDC dc = GetDC(nullptr);
  EXPECT_EQ(caption_fits(dc, GetParam().control, {L"MS Sans Serif", 11}, 96),
            GetParam().fits);
  ReleaseDC(nullptr, dc);
}

// Several cases come in pairs that differ only in height. The label 900 twips wide is 60 pixels;
// 255 twips of height, 17 pixels, cannot hold its wrapped lines, while 600 twips, 40 pixels, can.
// The text field passes at 19 pixels and fails at 12.
INSTANTIATE_TEST_SUITE_P(
    Controls, FitRule,
    ::testing::Values(
        FitCase{"LabelWideEnough",
                {"L", ControlKind::Label, "Volume", {0, 0, 1575, 255}, 0},
                true},
        FitCase{"LabelNeedingMoreLinesThanItsHeight",
                {"L",
                 ControlKind::Label,
                 "Volume seringue (cc)",
                 {0, 0, 900, 255},
                 0},
                false},
        FitCase{"LabelWrappingWithinItsHeight",
                {"L",
                 ControlKind::Label,
                 "Volume seringue (cc)",
                 {0, 0, 900, 600},
                 0},
                true},
        FitCase{
            "LabelWithAWordWiderThanItself",
            {"L", ControlKind::Label, "seringue.example", {0, 0, 450, 1500}, 0},
            false},
        FitCase{"CentredPurposeOnThreeLines",
                {"L",
                 ControlKind::Label,
                 kPurpose,
                 {0, 0, 4215, 615},
                 0,
                 {},
                 Alignment::Centre},
                true},
        FitCase{"CentredPurposeOnOneLine",
                {"L",
                 ControlKind::Label,
                 kPurpose,
                 {0, 0, 4215, 255},
                 0,
                 {},
                 Alignment::Centre},
                false},
        FitCase{"ButtonTooLow",
                {"B", ControlKind::Button, "Calculer", {0, 0, 735, 255}, 0},
                false},
        FitCase{"TextFieldTallEnough",
                {"T", ControlKind::TextField, "0", {0, 0, 855, 285}, 0},
                true},
        FitCase{"TextFieldTooLow",
                {"T", ControlKind::TextField, "0", {0, 0, 855, 180}, 0},
                false},
        FitCase{"PictureHasNoCaption",
                {"P", ControlKind::Picture, {}, {0, 0, 15, 15}, 0},
                true}),
    [](const ::testing::TestParamInfo<FitCase>& row) {
      return std::string(row.param.name);
    });

// A button or the group box as wide as its caption and `room` more pixels,
// at 96 dpi.
Control with_room(ControlKind kind, int caption_width, int room) {
  // One pixel is 15 twips at 96 dpi, so the width converts back exactly: a caption of 40 pixels
  // with 6 to spare gives 690 twips, which are 46 pixels again. The height, 33 pixels, leaves the
  // width to decide. The texts must stay the ones the two tests below measure.
  return {"C",
          kind,
          kind == ControlKind::Button ? "Calculer" : "Objectif",
          {0, 0, (caption_width + room) * 15, 495},
          0};
}

// Pins the margin to the pixel: 6 spare pixels, 3 a side, are enough, and 5 are not.
TEST(CaptionRoom, APushButtonKeepsThreePixelsASideForItsFrame) {
  const FormFont font{L"MS Sans Serif", 11};
  const int caption = Measuring(font, false).one_line(L"Calculer").cx;
  const HDC dc = GetDC(nullptr);
  EXPECT_TRUE(
      caption_fits(dc, with_room(ControlKind::Button, caption, 6), font, 96));
  EXPECT_FALSE(
      caption_fits(dc, with_room(ControlKind::Button, caption, 5), font, 96));
  ReleaseDC(nullptr, dc);
}

// The same test to the pixel for the title: 16 spare pixels, 8 a side, fit and 15 do not.
TEST(CaptionRoom, TheGroupBoxKeepsEightPixelsASideForItsTitle) {
  const FormFont font{L"MS Sans Serif", 11};
  const int caption = Measuring(font, false).one_line(L"Objectif").cx;
  const HDC dc = GetDC(nullptr);
  EXPECT_TRUE(caption_fits(dc, with_room(ControlKind::GroupBox, caption, 16),
                           font, 96));
  EXPECT_FALSE(caption_fits(dc, with_room(ControlKind::GroupBox, caption, 15),
                            font, 96));
  ReleaseDC(nullptr, dc);
}

}  // namespace
}  // namespace seringue::shell::win32
