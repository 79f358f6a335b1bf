#include "shell/win32/form1.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/form_layout.h"
#include "shell/win32/message_loop.h"
#include "shell/win32/wide_text.h"
#include "window_driver.h"

namespace seringue::shell::win32 {
namespace {

using testing::MessageBoxSeen;
using testing::MessageBoxWatcher;
using testing::post_chars;
using testing::post_click;
using testing::post_key_stroke;
using testing::press_key;
using testing::press_with_space;
using testing::pump;
using testing::text_of;
using testing::type_text;

constexpr wchar_t kProgramName[] = L"Aide \u00E0 la seringue \u00E9lectrique";

// A control's rectangle in its parent's client coordinates.
RECT rect_in(HWND control, HWND parent) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

DWORD style_of(HWND window) {
  return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
}

DWORD ex_style_of(HWND window) {
  return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
}

LOGFONTW font_of(HWND control) {
  LOGFONTW font{};
  const auto handle =
      reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  GetObjectW(handle, sizeof font, &font);
  return font;
}

SIZE bitmap_size(HBITMAP bitmap) {
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  return {info.bmWidth, info.bmHeight};
}

SIZE icon_size(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return {0, 0};
  const SIZE size = bitmap_size(info.hbmColor);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return size;
}

class Form1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(form_->create(GetModuleHandleW(nullptr), SW_SHOWNORMAL));
    pump(hwnd());
  }

  // Destroying the window posts WM_QUIT, which must not end the next
  // test's message loop.
  void TearDown() override {
    form_.reset();
    MSG quit{};
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }

  HWND hwnd() const { return form_->hwnd(); }

  HWND control(std::string_view name) const {
    const HWND found = form_->control(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  std::wstring focused_name() const {
    const HWND focus = GetFocus();
    for (const ControlSpec& entry : kForm1Controls) {
      if (form_->control(entry.name) == focus) return to_utf16(entry.name);
    }
    return focus == nullptr ? L"(nothing)" : L"(another window)";
  }

  int px(int twips) const { return twips_to_pixels(twips, form_->dpi()); }

  std::vector<std::wstring> field_texts() const {
    std::vector<std::wstring> texts;
    for (const ControlSpec& entry : kForm1Controls) {
      if (entry.kind == ControlKind::TextField) {
        texts.push_back(text_of(control(entry.name)));
      }
    }
    return texts;
  }

  // Presses Calculer with the space bar; the box it showed, closed with OK.
  std::optional<MessageBoxSeen> calculate() {
    MessageBoxWatcher watcher;
    press_with_space(hwnd(), control("Command1"));
    return watcher.stop();
  }

  std::unique_ptr<Form1> form_ = std::make_unique<Form1>();
};

TEST_F(Form1Test, ClientAreaAndEveryControlSitWhereTheTableSays) {
  RECT client{};
  GetClientRect(hwnd(), &client);
  EXPECT_EQ(client.right, px(kForm1.client_width));
  EXPECT_EQ(client.bottom, px(kForm1.client_height));

  for (const ControlSpec& entry : kForm1Controls) {
    SCOPED_TRACE(entry.name);
    const HWND parent =
        entry.container.empty() ? hwnd() : control(entry.container);
    const RECT rect = rect_in(control(entry.name), parent);
    EXPECT_EQ(rect.left, px(entry.rect.left));
    EXPECT_EQ(rect.top, px(entry.rect.top));
    EXPECT_EQ(rect.right - rect.left, px(entry.rect.width));
    EXPECT_EQ(rect.bottom - rect.top, px(entry.rect.height));
  }
}

TEST_F(Form1Test, AtNinetySixDpiFifteenTwipsMakeAPixel) {
  if (form_->dpi() != USER_DEFAULT_SCREEN_DPI) {
    GTEST_SKIP() << "the screen is at " << form_->dpi() << " dpi";
  }
  struct Placement {
    const char* name;
    const char* relative_to;
    RECT rect;
  };
  const Placement placements[] = {
      {"Command1", "", {256, 136, 256 + 49, 136 + 33}},
      {"txtVS", "", {128, 112, 128 + 57, 112 + 19}},
      {"Image1", "", {216, 0, 216 + 95, 40}},
      {"Label3", "Frame1", {8, 16, 8 + 281, 16 + 41}},
  };
  for (const Placement& placement : placements) {
    SCOPED_TRACE(placement.name);
    const std::string_view relative_to = placement.relative_to;
    const HWND parent = relative_to.empty() ? hwnd() : control(relative_to);
    const RECT rect = rect_in(control(placement.name), parent);
    EXPECT_EQ(rect.left, placement.rect.left);
    EXPECT_EQ(rect.top, placement.rect.top);
    EXPECT_EQ(rect.right, placement.rect.right);
    EXPECT_EQ(rect.bottom, placement.rect.bottom);
  }
  RECT client{};
  GetClientRect(hwnd(), &client);
  EXPECT_EQ(client.right, 312);
  EXPECT_EQ(client.bottom, 213);
}

TEST_F(Form1Test, EachKindIsItsWin32ControlWithTheTablesSettings) {
  for (const ControlSpec& entry : kForm1Controls) {
    SCOPED_TRACE(entry.name);
    const HWND window = control(entry.name);
    const DWORD style = style_of(window);
    EXPECT_EQ((style & WS_TABSTOP) != 0, takes_focus(entry));
    EXPECT_TRUE(style & WS_VISIBLE);
    const bool centred = entry.alignment == Alignment::Centre;
    switch (entry.kind) {
      case ControlKind::Label:
        EXPECT_TRUE(testing::is_class(window, L"Static"));
        EXPECT_TRUE(style & SS_NOPREFIX);
        EXPECT_EQ(style & SS_TYPEMASK,
                  static_cast<DWORD>(centred ? SS_CENTER : SS_LEFT));
        break;
      case ControlKind::TextField:
        EXPECT_TRUE(testing::is_class(window, L"Edit"));
        EXPECT_TRUE(style & ES_AUTOHSCROLL);
        EXPECT_FALSE(style & ES_MULTILINE);
        EXPECT_GT(SendMessageW(window, EM_GETLIMITTEXT, 0, 0), 1'000'000);
        EXPECT_TRUE((ex_style_of(window) & WS_EX_CLIENTEDGE) ||
                    (style & WS_BORDER));
        break;
      case ControlKind::Button:
        EXPECT_TRUE(testing::is_class(window, L"Button"));
        EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON));
        break;
      case ControlKind::GroupBox:
        EXPECT_TRUE(testing::is_class(window, L"Button"));
        EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_GROUPBOX));
        break;
      case ControlKind::Picture:
        EXPECT_TRUE(testing::is_class(window, L"Static"));
        EXPECT_EQ(style & SS_TYPEMASK, static_cast<DWORD>(SS_BITMAP));
        break;
    }
  }
}

TEST_F(Form1Test, TitleAndCaptionsReadAsTheNurseSeesThem) {
  EXPECT_EQ(text_of(hwnd()), L"seringue.example");
  struct Caption {
    const char* name;
    const wchar_t* text;
  };
  const Caption captions[] = {
      {"Label1", kProgramName},
      {"Label2", L"Con\u00E7u par l'\u00E9quipe seringue"},
      {"Frame1", L"Objectif"},
      {"Command1", L"Calculer"},
      {"Command2", L"Arr\u00EAt"},
      {"Label11", L"Volume seringue (cc)"},
      {"txtDosage", L"0"},
  };
  for (const Caption& caption : captions) {
    EXPECT_EQ(text_of(control(caption.name)), caption.text) << caption.name;
  }
  for (const ControlSpec& entry : kForm1Controls) {
    EXPECT_EQ(to_utf8(text_of(control(entry.name))), entry.text) << entry.name;
  }
}

TEST_F(Form1Test, TextIsInMsSansSerifAtEightPointsAndOnlyLabel1IsBold) {
  // 8.25 pt, the size the original program was drawn with.
  const int height = -MulDiv(825, form_->dpi(), 7200);
  if (form_->dpi() == USER_DEFAULT_SCREEN_DPI) {
    EXPECT_EQ(height, -11);
  }
  for (const ControlSpec& entry : kForm1Controls) {
    if (entry.kind == ControlKind::Picture) continue;
    SCOPED_TRACE(entry.name);
    const LOGFONTW font = font_of(control(entry.name));
    EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");
    EXPECT_EQ(font.lfHeight, height);
    EXPECT_EQ(font.lfWeight, entry.name == "Label1" ? FW_BOLD : FW_NORMAL);
  }
}

TEST_F(Form1Test, Label10AloneIsDrawnInTheGreyTextColour) {
  const HDC dc = CreateCompatibleDC(nullptr);
  for (const ControlSpec& entry : kForm1Controls) {
    if (entry.kind != ControlKind::Label) continue;
    SCOPED_TRACE(entry.name);
    SetTextColor(dc, RGB(1, 2, 3));
    SendMessageW(hwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(control(entry.name)));
    EXPECT_EQ(GetTextColor(dc) == GetSysColor(COLOR_GRAYTEXT),
              entry.name == "Label10");
  }
  DeleteDC(dc);
}

TEST_F(Form1Test, PictureShowsTheBitmapResourceAtTheControlsSize) {
  const auto bitmap = reinterpret_cast<HBITMAP>(
      SendMessageW(control("Image1"), STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(bitmap, nullptr);
  const SIZE size = bitmap_size(bitmap);
  EXPECT_EQ(size.cx, px(1425));
  EXPECT_EQ(size.cy, px(600));
}

TEST_F(Form1Test, WindowCarriesTheProgramIconInBothSizes) {
  const auto big =
      reinterpret_cast<HICON>(GetClassLongPtrW(hwnd(), GCLP_HICON));
  const auto small =
      reinterpret_cast<HICON>(GetClassLongPtrW(hwnd(), GCLP_HICONSM));
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(icon_size(big).cx, GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(icon_size(small).cx, GetSystemMetrics(SM_CXSMICON));
}

TEST_F(Form1Test, FocusStartsOnCalculer) {
  EXPECT_EQ(GetActiveWindow(), hwnd());
  EXPECT_EQ(focused_name(), L"Command1");
}

TEST_F(Form1Test, TabAndShiftTabFollowTheTabIndices) {
  struct Walk {
    bool shift;
    std::vector<std::wstring> names;
  };
  const Walk walks[] = {
      {false,
       {L"txtDosage", L"txtPoso", L"txtVolume", L"Command2", L"txtVS",
        L"Command1"}},
      {true,
       {L"txtVS", L"Command2", L"txtVolume", L"txtPoso", L"txtDosage",
        L"Command1"}},
  };
  for (const Walk& walk : walks) {
    SCOPED_TRACE(walk.shift ? "Shift+Tab" : "Tab");
    ASSERT_EQ(focused_name(), L"Command1");
    for (const std::wstring& name : walk.names) {
      press_key(hwnd(), VK_TAB, walk.shift);
      EXPECT_EQ(focused_name(), name);
    }
  }
}

TEST_F(Form1Test, TabIntoAFieldSelectsItsTextSoTypingReplacesIt) {
  press_key(hwnd(), VK_TAB);
  ASSERT_EQ(focused_name(), L"txtDosage");
  DWORD start = 1;
  DWORD end = 0;
  SendMessageW(control("txtDosage"), EM_GETSEL,
               reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 1u);
  post_chars(control("txtDosage"), L"7");
  pump(hwnd());
  EXPECT_EQ(text_of(control("txtDosage")), L"7");
}

TEST_F(Form1Test, EnterAndEscapeDoNothing) {
  for (const char* focus : {"Command1", "txtPoso", "Command2"}) {
    for (const WPARAM key : {VK_RETURN, VK_ESCAPE}) {
      SCOPED_TRACE(std::string(focus) + (key == VK_RETURN ? " Enter" : " Esc"));
      SetFocus(control(focus));
      const std::vector<std::wstring> before = field_texts();
      MessageBoxWatcher watcher;
      EXPECT_EQ(press_key(hwnd(), key), std::nullopt) << "WM_QUIT posted";
      const std::optional<MessageBoxSeen> seen = watcher.stop();
      EXPECT_FALSE(seen.has_value()) << ::testing::PrintToString(*seen);
      ASSERT_TRUE(IsWindow(hwnd()));
      EXPECT_EQ(focused_name(), to_utf16(focus));
      EXPECT_EQ(field_texts(), before);
    }
  }
}

constexpr wchar_t kWorkedExample[] =
    L"Calcul du d\u00E9bit en ml/h\r\n"
    L"Dose ampoule(s): 500 mg\r\n"
    L"Diluer la ou les ampoules dans 40 ml de s\u00E9rum Phy ou Glc\r\n"
    L"D\u00E9bit =  2ml/h\r\n"
    L"Equivalent \u00E0: 20 mg/h";

// The nurse's way: from Calculer, Tab through the fields typing each value
// over the selected "0", back round to Calculer, then the space bar.
TEST_F(Form1Test, TypingTheWorkedExampleAndPressingCalculerShowsTheResult) {
  struct Step {
    const char* field;
    const wchar_t* typed;
  };
  const Step steps[] = {{"txtDosage", L"500"}, {"txtPoso", L"20"},
                        {"txtVolume", L"10"},  {"Command2", L""},
                        {"txtVS", L"50"},      {"Command1", L""}};
  for (const Step& step : steps) {
    press_key(hwnd(), VK_TAB);
    ASSERT_EQ(focused_name(), to_utf16(step.field));
    post_chars(GetFocus(), step.typed);
    pump(hwnd());
  }
  MessageBoxWatcher watcher;
  press_key(hwnd(), VK_SPACE);
  const std::optional<MessageBoxSeen> seen = watcher.stop();
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->title, L"Calcul de la PIV");
  EXPECT_EQ(seen->text, kWorkedExample);
  EXPECT_FALSE(seen->has_icon);
  EXPECT_EQ(seen->buttons, 1);
  EXPECT_TRUE(seen->ok_button);
  EXPECT_EQ(focused_name(), L"Command1");
}

TEST_F(Form1Test, ClickingCalculerWithTheMouseShowsTheResultToo) {
  type_text(hwnd(), control("txtDosage"), L"500");
  type_text(hwnd(), control("txtVolume"), L"10");
  type_text(hwnd(), control("txtPoso"), L"20");
  type_text(hwnd(), control("txtVS"), L"50");
  MessageBoxWatcher watcher;
  post_click(control("Command1"));
  pump(hwnd());
  const std::optional<MessageBoxSeen> seen = watcher.stop();
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->text, kWorkedExample);
  // The click took the focus from the field, as a button does.
  EXPECT_EQ(focused_name(), L"Command1");
}

// Columns: the four fields as typed, then the box expected.
struct CalculationCase {
  const char* name;
  const wchar_t* dosage;
  const wchar_t* volume;
  const wchar_t* poso;
  const wchar_t* syringe_volume;
  const wchar_t* title;
  const wchar_t* text;
  bool error_icon;
};

void PrintTo(const CalculationCase& c, std::ostream* out) { *out << c.name; }

class CalculerTest : public Form1Test,
                     public ::testing::WithParamInterface<CalculationCase> {};

TEST_P(CalculerTest, ShowsTheBoxAndKeepsEveryFieldAndTheFocus) {
  const CalculationCase& c = GetParam();
  type_text(hwnd(), control("txtDosage"), c.dosage);
  type_text(hwnd(), control("txtVolume"), c.volume);
  type_text(hwnd(), control("txtPoso"), c.poso);
  type_text(hwnd(), control("txtVS"), c.syringe_volume);
  const std::vector<std::wstring> before = field_texts();

  const std::optional<MessageBoxSeen> seen = calculate();
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->title, c.title);
  EXPECT_EQ(seen->text, c.text);
  EXPECT_EQ(seen->has_icon, c.error_icon);
  EXPECT_EQ(seen->buttons, 1);
  EXPECT_TRUE(seen->ok_button);

  ASSERT_TRUE(IsWindow(hwnd()));
  EXPECT_EQ(field_texts(), before);
  EXPECT_EQ(focused_name(), L"Command1");
  // And the nurse can go on: the next click answers again.
  EXPECT_TRUE(calculate().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalculerTest,
    ::testing::Values(
        CalculationCase{"WorkedExample", L"500", L"10", L"20", L"50",
                        L"Calcul de la PIV", kWorkedExample, false},
        CalculationCase{"StartUpZerosOverflow", L"0", L"0", L"0", L"0",
                        kProgramName,
                        L"Erreur d'ex\u00E9cution '6' :\r\n\r\n"
                        L"D\u00E9passement de capacit\u00E9\r\n\r\n"
                        L"Le d\u00E9bit n'a pas pu \u00EAtre calcul\u00E9.",
                        true},
        CalculationCase{
            "LettersAreATypeMismatch", L"abc", L"10", L"20", L"50",
            kProgramName,
            L"Erreur d'ex\u00E9cution '13' :\r\n\r\n"
            L"Incompatibilit\u00E9 de type\r\n\r\n"
            L"Dosage de l'ampoule : \u00AB\u00A0abc\u00A0\u00BB n'est pas un "
            L"nombre.",
            true},
        CalculationCase{"AccentedTextIsQuotedWhole", L"500", L"10", L"20",
                        L"cinquante \u00E9l\u00E8ves", kProgramName,
                        L"Erreur d'ex\u00E9cution '13' :\r\n\r\n"
                        L"Incompatibilit\u00E9 de type\r\n\r\n"
                        L"Volume seringue (cc) : \u00AB\u00A0cinquante "
                        L"\u00E9l\u00E8ves\u00A0\u00BB n'est pas un nombre.",
                        true},
        CalculationCase{"ZeroDoseDividesByZero", L"0", L"10", L"20", L"50",
                        kProgramName,
                        L"Erreur d'ex\u00E9cution '11' :\r\n\r\n"
                        L"Division par z\u00E9ro\r\n\r\n"
                        L"Le d\u00E9bit n'a pas pu \u00EAtre calcul\u00E9.",
                        true}),
    [](const ::testing::TestParamInfo<CalculationCase>& tested) {
      return std::string(tested.param.name);
    });

// Sets the user's separators in the regional settings for one test, and
// puts the nurse's own back afterwards.
class UserSeparatorsSetting {
 public:
  UserSeparatorsSetting(const wchar_t* decimal, const wchar_t* grouping)
      : decimal_(read(LOCALE_SDECIMAL)), grouping_(read(LOCALE_STHOUSAND)) {
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal);
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, grouping);
  }
  UserSeparatorsSetting(const UserSeparatorsSetting&) = delete;
  UserSeparatorsSetting& operator=(const UserSeparatorsSetting&) = delete;
  ~UserSeparatorsSetting() {
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal_.c_str());
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, grouping_.c_str());
  }

 private:
  static std::wstring read(LCTYPE setting) {
    wchar_t text[8] = {};
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, setting, text, 8);
    return text;
  }

  std::wstring decimal_;
  std::wstring grouping_;
};

TEST_F(Form1Test, CalculerReadsNumbersWithTheUsersSeparators) {
  struct Case {
    const wchar_t* decimal;
    const wchar_t* grouping;
    const wchar_t* poso;
    const wchar_t* last_line;
  };
  const Case cases[] = {
      {L",", L"\u00A0", L"2,5", L"Equivalent \u00E0: 2.5 mg/h"},
      {L".", L",", L"2.5", L"Equivalent \u00E0: 2.5 mg/h"},
      {L",", L"\u00A0", L"2.5",
       L"Posologie horaire : \u00AB\u00A02.5\u00A0\u00BB n'est pas un nombre. "
       L"Le s\u00E9parateur d\u00E9cimal attendu est "
       L"\u00AB\u00A0,\u00A0\u00BB."},
  };
  type_text(hwnd(), control("txtDosage"), L"500");
  type_text(hwnd(), control("txtVolume"), L"10");
  type_text(hwnd(), control("txtVS"), L"50");
  for (const Case& c : cases) {
    SCOPED_TRACE(to_utf8(std::wstring(c.decimal) + L" " + c.poso));
    const UserSeparatorsSetting setting(c.decimal, c.grouping);
    type_text(hwnd(), control("txtPoso"), c.poso);
    const std::optional<MessageBoxSeen> seen = calculate();
    ASSERT_TRUE(seen.has_value());
    const std::wstring& text = seen->text;
    EXPECT_EQ(text.substr(text.rfind(L'\n') + 1), c.last_line);
  }
}

// Bounds a message loop that should end by itself.
constexpr int kLoopTimedOut = 99;

void CALLBACK end_loop(HWND, UINT, UINT_PTR, DWORD) {
  PostQuitMessage(kLoopTimedOut);
}

int run_loop_at_most(HWND dialog) {
  const UINT_PTR timer = SetTimer(
      nullptr, 0, static_cast<UINT>(testing::kPatience.count()), end_loop);
  const int status = run_message_loop(dialog);
  KillTimer(nullptr, timer);
  return status;
}

TEST_F(Form1Test, ArretAndClosingTheWindowEndTheMessageLoopWithStatusZero) {
  struct Ending {
    const char* how;
    void (*act)(HWND window, HWND arret);
  };
  const Ending endings[] = {
      {"space on Arr\u00EAt",
       [](HWND, HWND arret) {
         SetFocus(arret);
         post_key_stroke(arret, VK_SPACE);
       }},
      {"click on Arr\u00EAt", [](HWND, HWND arret) { post_click(arret); }},
      {"closing the window",
       [](HWND window, HWND) { PostMessageW(window, WM_CLOSE, 0, 0); }},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.how);
    if (form_->hwnd() == nullptr) {
      form_ = std::make_unique<Form1>();
      ASSERT_TRUE(form_->create(GetModuleHandleW(nullptr), SW_SHOWNORMAL));
    }
    const HWND window = hwnd();
    ending.act(window, control("Command2"));
    EXPECT_EQ(run_loop_at_most(window), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(form_->hwnd(), nullptr);
  }
}

}  // namespace
}  // namespace seringue::shell::win32
