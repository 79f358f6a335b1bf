/*
 * Drives the real Win32 window through posted and sent messages and compares what it shows with
 * what the platform-independent model says it should show. Most tests work on a live form that the
 * fixture holds, reading geometry, styles, fonts and text back from the controls. Where a
 * calculation is pressed, the expected box is first worked out from the fields as they stand, then
 * a watcher records the modal box that opens. Later tests measure captions and result lines in the
 * controls' own fonts, change the dpi, and end the message loop in each way a user can.
 */
#include "shell/win32/form1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "caption_room.h"
#include "dpi_run.h"
#include "form1_fixture.h"
#include "shell/form_model.h"
#include "shell/greyed_text.h"
#include "shell/win32/form_font.h"
#include "shell/win32/message_loop.h"
#include "shell/win32/result_box.h"
#include "shell/win32/wide_text.h"
#include "text_measure.h"
#include "window_driver.h"

namespace seringue::shell::win32 {
namespace {

using testing::box_takes_keys;
using testing::clipboard_text;
using testing::empty_clipboard;
using testing::eventually;
using testing::focus_of_thread;
using testing::Form1Test;
using testing::message_text_control;
using testing::MessageBoxSeen;
using testing::MessageBoxWatcher;
using testing::post_chars;
using testing::post_click;
using testing::post_key_stroke;
using testing::press_key;
using testing::press_with_space;
using testing::pump;
using testing::ResultBoxTest;
using testing::send_key_stroke;
using testing::text_of;
using testing::type_text;
using testing::UserSeparatorsSetting;
using testing::wait_for_clipboard_text;

// Expected in Label1; the title bar holds another text. The accented letters are written as
// escapes so that the literal does not depend on the encoding the source is read in.
constexpr wchar_t kProgramName[] = L"Aide \u00E0 la seringue \u00E9lectrique";

// A control's rectangle in its parent's client coordinates.
RECT rect_in(HWND control, HWND parent) {
  // GetWindowRect answers in screen coordinates. Passing HWND_DESKTOP as the source and a count of
  // 2 makes MapWindowPoints treat the RECT as two corner points and move both into the parent's
  // client area.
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
  // Zeroed first: if the control has no font set, WM_GETFONT gives null, GetObjectW fills nothing,
  // and the height stays 0, which the tests that ask for a negative height reject.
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
  // GetIconInfo makes new copies of the colour and mask bitmaps which the caller owns, so both are
  // deleted below. On failure there is nothing to free, and the zero size matches no system
  // metric.
  if (!GetIconInfo(icon, &info)) return {0, 0};
  const SIZE size = bitmap_size(info.hbmColor);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return size;
}

// At any dpi, every control stands where the window model places it; the
// model's own test holds the design's pixels.
TEST_F(Form1Test, ClientAreaAndEveryControlSitWhereTheModelPlacesThem) {
  RECT client{};
  GetClientRect(hwnd(), &client);
  // A client rectangle starts at 0,0, so its right and bottom are the width and height and compare
  // directly with the model's area.
  const PixelRect area = client_area(form_->dpi());
  EXPECT_EQ(client.right, area.width);
  EXPECT_EQ(client.bottom, area.height);

  for (const Control& entry : kForm1Controls) {
    SCOPED_TRACE(entry.name);
    // An empty container means the control stands on the window itself; otherwise the model's
    // position is counted from the containing control, so the live rectangle must be mapped into
    // that one.
    const HWND parent =
        entry.container.empty() ? hwnd() : control(entry.container);
    const RECT rect = rect_in(control(entry.name), parent);
    const PixelRect expected =
        pixel_rect(entry, form_->dpi(), Origin::Container);
    EXPECT_EQ(rect.left, expected.left);
    EXPECT_EQ(rect.top, expected.top);
    EXPECT_EQ(rect.right - rect.left, expected.width);
    EXPECT_EQ(rect.bottom - rect.top, expected.height);
  }
}

TEST_F(Form1Test, AtNinetySixDpiFifteenTwipsMakeAPixel) {
  // The pixel figures below hold at 96 dpi alone: 1440 twips to the inch over 96 pixels to the
  // inch gives 15 twips to the pixel.
  if (form_->dpi() != USER_DEFAULT_SCREEN_DPI) {
    GTEST_SKIP() << "the screen is at " << form_->dpi() << " dpi";
  }
  struct Placement {
    const char* name;
    const char* relative_to;
    RECT rect;
  };
  // Each rectangle is written as left, top, left plus width, top plus height, so that the size
  // stays readable. Command1, for example, is 49 by 33 pixels with its corner at 256,136.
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
  for (const Control& entry : kForm1Controls) {
    SCOPED_TRACE(entry.name);
    const HWND window = control(entry.name);
    const DWORD style = style_of(window);
    // The mask leaves the flag's own bit value, so it is turned into a bool before it is compared
    // with the model's answer.
    EXPECT_EQ((style & WS_TABSTOP) != 0, takes_focus(entry));
    EXPECT_TRUE(style & WS_VISIBLE);
    const bool centred = entry.alignment == Alignment::Centre;
    switch (entry.kind) {
      case ControlKind::Label:
        EXPECT_TRUE(testing::is_class(window, L"Static"));
        // Without SS_NOPREFIX a static control takes an ampersand in its text as the mark of an
        // underlined letter and does not draw it.
        EXPECT_TRUE(style & SS_NOPREFIX);
        // The low bits of a static's style are a number, not separate flags, and SS_LEFT is 0.
        // Only masking and comparing can tell left from centred; testing a bit could not. The
        // button and group box cases below follow the same rule.
        EXPECT_EQ(style & SS_TYPEMASK,
                  static_cast<DWORD>(centred ? SS_CENTER : SS_LEFT));
        break;
      case ControlKind::TextField:
        EXPECT_TRUE(testing::is_class(window, L"Edit"));
        EXPECT_TRUE(style & ES_AUTOHSCROLL);
        EXPECT_FALSE(style & ES_MULTILINE);
        // An edit control starts with a limit of some thirty thousand characters, so a limit above
        // a million shows that the window has raised it.
        EXPECT_GT(SendMessageW(window, EM_GETLIMITTEXT, 0, 0), 1'000'000);
        // Either way of drawing an edge round the field will do: the sunken extended style or the
        // plain border.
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
  // The table above pins a few texts by hand; this loop holds every control to the model's own
  // text, which is UTF-8 and so needs the window's UTF-16 converted first.
  for (const Control& entry : kForm1Controls) {
    EXPECT_EQ(to_utf8(text_of(control(entry.name))), entry.text) << entry.name;
  }
}

// One face and size for every control, never above 8.25 pt; at 96 dpi the
// one the window was drawn in.
TEST_F(Form1Test, TextIsInOneFontOfAtMostEightPointsAndOnlyLabel1IsBold) {
  // 8.25 points in hundredths over 72 points to the inch, also in hundredths. At 96 dpi that is
  // 825 * 96 / 7200 = 11, negated because a negative lfHeight asks for a character height.
  const int full_size = -MulDiv(825, form_->dpi(), 7200);
  const LOGFONTW first = font_of(control("Label2"));
  if (form_->dpi() == USER_DEFAULT_SCREEN_DPI) {
    EXPECT_STREQ(first.lfFaceName, L"MS Sans Serif");
    EXPECT_EQ(first.lfHeight, -11);
  }
  EXPECT_LT(first.lfHeight, 0) << "a character height, not a cell height";
  // Heights are negative, so a greater value is a smaller font: -10 passes against a full size of
  // -11, and -12 fails.
  EXPECT_GE(first.lfHeight, full_size);
  for (const Control& entry : kForm1Controls) {
    // The picture shows no text, so its font does not matter.
    if (entry.kind == ControlKind::Picture) continue;
    SCOPED_TRACE(entry.name);
    const LOGFONTW font = font_of(control(entry.name));
    EXPECT_STREQ(font.lfFaceName, first.lfFaceName);
    EXPECT_EQ(font.lfHeight, first.lfHeight);
    EXPECT_EQ(font.lfWeight, entry.name == "Label1" ? FW_BOLD : FW_NORMAL);
  }
}

Rgb rgb(COLORREF colour) {
  return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// Label10 alone is greyed, on the window's face: in the system's grey-text
// colour where that keeps to the greyed caption's rule, else in a shade that
// does; every other label in the window's text colour.
TEST_F(Form1Test, Label10AloneIsDrawnGreyedByTheRule) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF grey_text = GetSysColor(COLOR_GRAYTEXT);
  // A memory context stands in for the one a label would paint with, so the colours can be read
  // back without drawing on the screen.
  const HDC dc = CreateCompatibleDC(nullptr);
  for (const Control& entry : kForm1Controls) {
    if (entry.kind != ControlKind::Label) continue;
    SCOPED_TRACE(entry.name);
    // An unlikely colour is put in before each question. If the window leaves the context alone
    // for some label, this colour comes back, rather than the right one left over from the label
    // before.
    SetTextColor(dc, RGB(1, 2, 3));
    // This is the message a static control sends its parent before it paints. The parent answers
    // by setting the text and background colours in the context, and they are read from there.
    SendMessageW(hwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(control(entry.name)));
    const COLORREF drawn = GetTextColor(dc);
    EXPECT_EQ(GetBkColor(dc), face);
    if (entry.name != "Label10") {
      EXPECT_EQ(drawn, text);
      continue;
    }
    EXPECT_GE(contrast_ratio(rgb(drawn), rgb(face)), kGreyedOnFaceContrast);
    EXPECT_GE(contrast_ratio(rgb(drawn), rgb(text)), kGreyedFromTextContrast);
    // The exact colour is fixed only when the system's grey passes the rule against the current
    // text and face colours. Otherwise the two contrast limits above are all that is asked of the
    // shade.
    if (is_greyed_shade(rgb(grey_text), rgb(text), rgb(face))) {
      EXPECT_EQ(drawn, grey_text);
    }
  }
  DeleteDC(dc);
}

TEST_F(Form1Test, PictureShowsTheBitmapResourceAtTheControlsSize) {
  const auto bitmap = reinterpret_cast<HBITMAP>(
      SendMessageW(control("Image1"), STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(bitmap, nullptr);
  const SIZE size = bitmap_size(bitmap);
  // The expected size is in twips: 1425 by 600 comes to 95 by 40 pixels at 96 dpi, which is
  // Image1's size in the placements tested above.
  EXPECT_EQ(size.cx, px(1425));
  EXPECT_EQ(size.cy, px(600));
}

TEST_F(Form1Test, WindowCarriesTheProgramIconInBothSizes) {
  // The icons are read from the window's class, where the big and the small one have separate
  // slots, so each is checked against its own system metric.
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

// Windows hides focus frames until the keyboard is used; the nurse must see
// from the start which button the space bar presses, and still after a
// result.
TEST_F(Form1Test, CalculerShowsItsFocusFrameFromTheStartAndAfterAResult) {
  ASSERT_EQ(focused_name(), L"Command1");
  // A lambda, so that the state is asked of the live control twice: before any key is pressed and
  // again after the box has closed. UISF_HIDEFOCUS set in the answer would mean that the frame is
  // hidden.
  const auto ui_state = [&] {
    return SendMessageW(control("Command1"), WM_QUERYUISTATE, 0, 0);
  };
  EXPECT_EQ(ui_state() & UISF_HIDEFOCUS, 0);
  type_text(hwnd(), control("txtDosage"), L"500");
  type_text(hwnd(), control("txtVolume"), L"10");
  type_text(hwnd(), control("txtPoso"), L"20");
  type_text(hwnd(), control("txtVS"), L"50");
  ASSERT_TRUE(calculate().has_value());
  EXPECT_EQ(focused_name(), L"Command1");
  EXPECT_EQ(ui_state() & UISF_HIDEFOCUS, 0);
}

// The UI-state changes asked of this thread's windows while one lives.
class UiStateRequests {
 public:
  // A WH_CALLWNDPROC hook sees messages that are sent, before the window procedure gets them. Tied
  // to the current thread it needs no module handle. The list is emptied here, so each recorder
  // starts afresh.
  UiStateRequests()
      : hook_(SetWindowsHookExW(WH_CALLWNDPROC, record, nullptr,
                                GetCurrentThreadId())) {
    requests().clear();
  }
  // Copying is ruled out because two objects would then unhook the same handle.
  UiStateRequests(const UiStateRequests&) = delete;
  UiStateRequests& operator=(const UiStateRequests&) = delete;
  ~UiStateRequests() { UnhookWindowsHookEx(hook_); }

  // The list is static because Windows calls a plain function with no pointer to the object.
  // Recorders that overlapped would therefore share it, and a later one would wipe what an earlier
  // one had gathered.
  static std::vector<std::pair<HWND, WPARAM>>& requests() {
    static std::vector<std::pair<HWND, WPARAM>> seen;
    return seen;
  }

 private:
  static LRESULT CALLBACK record(int code, WPARAM wparam, LPARAM lparam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lparam);
    // The structure is read only for HC_ACTION; the test of the code comes first, so for other
    // codes the pointer is not followed.
    if (code == HC_ACTION && call->message == WM_CHANGEUISTATE) {
      requests().emplace_back(call->hwnd, call->wParam);
    }
    // Other hooks on the thread must still get the call; the first argument is ignored by Windows
    // and may be null.
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }

  HHOOK hook_;
};

// Wine never hides focus frames in the first place; Windows does, for a
// program started with the mouse. So the window must ask for them itself.
TEST_F(Form1Test, ItAsksForTheFocusFrameToShowWhenItOpens) {
  // The fixture's window had opened before any recording could begin, so a new form replaces it
  // and is created inside the block below, with the hook in place.
  form_ = std::make_unique<Form1>();
  std::vector<std::pair<HWND, WPARAM>> requests;
  {
    const UiStateRequests recording;
    ASSERT_TRUE(form_->create(GetModuleHandleW(nullptr), SW_SHOWNORMAL));
    // Copied out while the recorder lives; the hook goes at the end of the block, so nothing the
    // later checks do can add to the list.
    requests = UiStateRequests::requests();
  }
  ASSERT_FALSE(requests.empty()) << "no WM_CHANGEUISTATE";
  // The last request is the one that settles the state. Its low word holds the action and its high
  // word the flags acted on, so UIS_CLEAR with UISF_HIDEFOCUS means "stop hiding the frame".
  EXPECT_EQ(requests.back().first, hwnd());
  EXPECT_EQ(LOWORD(requests.back().second), UIS_CLEAR);
  EXPECT_TRUE(HIWORD(requests.back().second) & UISF_HIDEFOCUS);
}

TEST_F(Form1Test, TabAndShiftTabFollowTheTabIndices) {
  struct Walk {
    bool shift;
    std::vector<std::wstring> names;
  };
  // Each walk makes six steps and ends on Command1, where it started. That proves the order wraps
  // round in both directions, and it leaves the focus where the next walk needs it.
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
  // The starting values are the reverse of the expected 0 and 1, so the test fails if the control
  // fills in neither.
  DWORD start = 1;
  DWORD end = 0;
  SendMessageW(control("txtDosage"), EM_GETSEL,
               reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 1u);
  // The field opens with "0", selected from 0 to 1. A typed 7 must take its place; without the
  // selection the field would read 07 or 70.
  post_chars(control("txtDosage"), L"7");
  pump(hwnd());
  EXPECT_EQ(text_of(control("txtDosage")), L"7");
}

TEST_F(Form1Test, EnterAndEscapeDoNothing) {
  // In Windows' dialog key handling Enter stands for the default button or OK and Esc for Cancel,
  // so both keys are tried from a button, from a field and from the button that ends the program.
  for (const char* focus : {"Command1", "txtPoso", "Command2"}) {
    for (const WPARAM key : {VK_RETURN, VK_ESCAPE}) {
      SCOPED_TRACE(std::string(focus) + (key == VK_RETURN ? " Enter" : " Esc"));
      SetFocus(control(focus));
      const std::vector<std::wstring> before = field_texts();
      // The watcher must exist before the key is pressed: a message box is modal, and the call
      // that opens it does not return until the box is closed.
      MessageBoxWatcher watcher;
      EXPECT_EQ(press_key(hwnd(), key), std::nullopt) << "WM_QUIT posted";
      const std::optional<MessageBoxSeen> seen = watcher.stop();
      // The message's operands are evaluated only when the check fails, which is just when there
      // is a box to print, so the dereference is never reached on an empty value.
      EXPECT_FALSE(seen.has_value()) << ::testing::PrintToString(*seen);
      ASSERT_TRUE(IsWindow(hwnd()));
      EXPECT_EQ(focused_name(), to_utf16(focus));
      EXPECT_EQ(field_texts(), before);
    }
  }
}

// The nurse's way: from Calculer, Tab through the fields typing each value
// over the selected "0", back round to Calculer, then the space bar.
TEST_F(Form1Test, TypingTheWorkedExampleAndPressingCalculerShowsTheResult) {
  struct Step {
    const char* field;
    const wchar_t* typed;
  };
  // One step for each Tab. The two buttons are stops on the way and get an empty string, so
  // nothing is typed there.
  const Step steps[] = {{"txtDosage", L"500"}, {"txtPoso", L"20"},
                        {"txtVolume", L"10"},  {"Command2", L""},
                        {"txtVS", L"50"},      {"Command1", L""}};
  for (const Step& step : steps) {
    press_key(hwnd(), VK_TAB);
    ASSERT_EQ(focused_name(), to_utf16(step.field));
    // The focus was checked on the line above, so the characters go to the field the keyboard
    // really reached, not to one picked by name.
    post_chars(GetFocus(), step.typed);
    pump(hwnd());
  }
  // Asked after the last field is typed and before the press, so the model works from the same
  // four texts that the window is about to read.
  const Box expected = model_box();
  ASSERT_EQ(expected.kind, Box::Kind::Result);
  MessageBoxWatcher watcher;
  press_key(hwnd(), VK_SPACE);
  const std::optional<MessageBoxSeen> seen = watcher.stop();
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->title, to_utf16(expected.title));
  EXPECT_EQ(seen->text, to_utf16(expected.text));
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
  const Box expected = model_box();
  MessageBoxWatcher watcher;
  // The click is only queued here. The pump below delivers it, and the box opens and closes within
  // that pump, which is why the watcher is already waiting.
  post_click(control("Command1"));
  pump(hwnd());
  const std::optional<MessageBoxSeen> seen = watcher.stop();
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->text, to_utf16(expected.text));
  // The click took the focus from the field, as a button does.
  EXPECT_EQ(focused_name(), L"Command1");
}

// Columns: the four fields as typed. The box is the model's, whole; the
// window's own part is its icon (a report's alone), its one OK button, the
// fields kept and the focus.
struct CalculationCase {
  const char* name;
  const wchar_t* dosage;
  const wchar_t* volume;
  const wchar_t* poso;
  const wchar_t* syringe_volume;
};

// GoogleTest finds this by its name and type and prints the case's name in failure messages,
// instead of the raw bytes of a struct of pointers.
void PrintTo(const CalculationCase& c, std::ostream* out) { *out << c.name; }

class CalculerTest : public Form1Test,
                     public ::testing::WithParamInterface<CalculationCase> {};

TEST_P(CalculerTest,
       ShowsTheModelsBoxKeepsEveryFieldAndFocusesTheFieldToCorrect) {
  const CalculationCase& c = GetParam();
  type_text(hwnd(), control("txtDosage"), c.dosage);
  type_text(hwnd(), control("txtVolume"), c.volume);
  type_text(hwnd(), control("txtPoso"), c.poso);
  type_text(hwnd(), control("txtVS"), c.syringe_volume);
  // Taken before the press, so that it can be compared with the fields after the box has closed: a
  // result or an error report must leave them exactly as typed.
  const std::vector<std::wstring> before = field_texts();

  const Box expected = model_box();
  const std::wstring focus_expected = focus_after(expected, L"Command1");

  const std::optional<MessageBoxSeen> seen = calculate();
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->title, to_utf16(expected.title));
  EXPECT_EQ(seen->text, to_utf16(expected.text));
  // The kind of box decides the icon: an error report has one and a result has none.
  EXPECT_EQ(seen->has_icon, expected.kind == Box::Kind::ErrorReport);
  EXPECT_EQ(seen->buttons, 1);
  EXPECT_TRUE(seen->ok_button);

  ASSERT_TRUE(IsWindow(hwnd()));
  EXPECT_EQ(field_texts(), before);
  EXPECT_EQ(focused_name(), focus_expected);
  // And the nurse can go on: the next press of Calculer answers again.
  EXPECT_TRUE(calculate().has_value());
}

// The case names become the last part of the test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalculerTest,
    ::testing::Values(
        CalculationCase{"WorkedExample", L"500", L"10", L"20", L"50"},
        CalculationCase{"StartUpZerosOverflow", L"0", L"0", L"0", L"0"},
        CalculationCase{"LettersAreATypeMismatch", L"abc", L"10", L"20", L"50"},
        CalculationCase{"AccentedTextIsQuotedWhole", L"500", L"10", L"20",
                        L"cinquante \u00E9l\u00E8ves"},
        CalculationCase{"ZeroDoseDividesByZero", L"0", L"10", L"20", L"50"}),
    [](const ::testing::TestParamInfo<CalculationCase>& tested) {
      return std::string(tested.param.name);
    });

// What Calculer shows is what the model gives under the regional settings'
// separators at the press; a number read by them shows in the result.
TEST_F(Form1Test, CalculerReadsNumbersWithTheUsersSeparators) {
  struct Case {
    const wchar_t* decimal;
    const wchar_t* grouping;
    const wchar_t* poso;
    Box::Kind kind;  // a result where the number reads under the separators
  };
  // The first two rows read the same number under each country's signs. The third types 2.5 where
  // the comma is the decimal sign, and there a report must come, not a result.
  const Case cases[] = {
      {L",", L"\u00A0", L"2,5", Box::Kind::Result},
      {L".", L",", L"2.5", Box::Kind::Result},
      {L",", L"\u00A0", L"2.5", Box::Kind::ErrorReport},
  };
  type_text(hwnd(), control("txtDosage"), L"500");
  type_text(hwnd(), control("txtVolume"), L"10");
  type_text(hwnd(), control("txtVS"), L"50");
  for (const Case& c : cases) {
    SCOPED_TRACE(to_utf8(std::wstring(c.decimal) + L" " + c.poso));
    // Made anew in each turn and gone at its end. It must stand before both the model's answer and
    // the press, so that the two read the field under the same separators.
    const UserSeparatorsSetting setting(c.decimal, c.grouping);
    type_text(hwnd(), control("txtPoso"), c.poso);
    const Box expected = model_box();
    const std::optional<MessageBoxSeen> seen = calculate();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->text, to_utf16(expected.text));
    // The text check alone would pass if the model and the window misread a number in the same
    // way, so the kind of box is also held to the table.
    EXPECT_EQ(expected.kind, c.kind);
  }
}

const Control& entry_named(std::string_view name) {
  const Control* entry = find_control(name);
  // ASSERT macros can be used only in functions that return nothing, so the failure is added by
  // hand. A reference must still be returned, and the first control serves for that.
  if (entry == nullptr) ADD_FAILURE() << "no control " << name;
  return entry != nullptr ? *entry : kForm1Controls[0];
}

// A control's device context with the control's font in it.
class ControlDc : public testing::TextMeasure {
 public:
  // The order matters: the base takes the device context first, and only then can dc() be used to
  // select the font. SelectObject gives back the font it replaced, which is kept for the
  // destructor.
  explicit ControlDc(HWND control)
      : TextMeasure(GetDC(control)),
        control_(control),
        previous_(SelectObject(dc(), reinterpret_cast<HFONT>(SendMessageW(
                                         control, WM_GETFONT, 0, 0)))) {}
  ControlDc(const ControlDc&) = delete;
  ControlDc& operator=(const ControlDc&) = delete;
  ~ControlDc() {
    // The earlier font goes back in before the context is released, so the control's own font is
    // not left selected in a context that is no longer held.
    SelectObject(dc(), previous_);
    ReleaseDC(control_, dc());
  }

 private:
  HWND control_;
  HGDIOBJ previous_;
};

// A control's caption measured in the live window, laid out for `dpi`:
// drawn in the control's own font within its client rectangle, and, for a
// label, within the window's client area too. Label10, the web address, is
// laid out to reach 15 twips beyond it and loses them there.
void expect_caption_fits(HWND form, const Control& entry, HWND window,
                         int dpi) {
  // The ASSERT checks in this function end only the function itself. The calling test goes on, so
  // a loop over controls still reaches the next one, and this trace says which control failed.
  SCOPED_TRACE(std::string(entry.name) + " at " + std::to_string(dpi) + " dpi");
  const std::wstring caption = text_of(window);
  ASSERT_EQ(to_utf8(caption), entry.text);
  RECT client{};
  GetClientRect(window, &client);
  const ControlDc dc(window);
  switch (entry.kind) {
    case ControlKind::Label: {
      const bool centred = entry.alignment == Alignment::Centre;
      const int line = dc.line_height();
      const SIZE needed =
          dc.wrapped(caption, client.right, centred ? DT_CENTER : DT_LEFT);
      EXPECT_LE(needed.cx, client.right);
      // Both sides are cut to whole lines, so spare pixels do not count. With lines of 13 pixels,
      // a label 41 pixels high holds 3, and a caption 26 pixels high needs 2.
      EXPECT_LE(needed.cy / line, client.bottom / line)
          << "lines of " << line << " px";
      RECT window_client{};
      GetClientRect(form, &window_client);
      // A label reaching beyond the window may lose what the window clips.
      const int clipped =
          std::max(0L, rect_in(window, form).right - window_client.right);
      // Centred text leaves half the spare width on each side, so it ends at half the sum of the
      // two widths: 60 pixels of text in a 100 pixel label end at (100 + 60) / 2 = 80.
      // Left-aligned text simply ends at its own width.
      const int text_right =
          rect_in(window, form).left +
          (centred ? (client.right + needed.cx) / 2 : needed.cx);
      // The allowance is what the label itself loses beyond the window. In a 312 pixel window, a
      // label ending at 313 may have text up to 313, while one that ends inside gets no allowance.
      EXPECT_LE(text_right, window_client.right + clipped);
      break;
    }
    case ControlKind::Button: {
      const std::optional<int> margin = testing::push_button_margin(dpi);
      ASSERT_TRUE(margin.has_value());
      const SIZE needed = dc.one_line(caption);
      // The margin is taken on both sides and at top and bottom, since a caption that runs into
      // the button's edge would be cut even though it is narrower than the control.
      EXPECT_LE(needed.cx + 2 * *margin, client.right);
      EXPECT_LE(needed.cy + 2 * *margin, client.bottom);
      break;
    }
    case ControlKind::GroupBox: {
      const std::optional<int> inset = testing::group_title_inset(dpi);
      ASSERT_TRUE(inset.has_value());
      // Only the width is checked: the title stands in the frame's top line and must leave the
      // inset free at either end.
      EXPECT_LE(dc.one_line(caption).cx + 2 * *inset, client.right);
      break;
    }
    case ControlKind::TextField:
    case ControlKind::Picture:
      // Reached only if a caller passes the wrong kind of control; callers must leave out text
      // fields and pictures.
      FAIL() << entry.name << " has no caption";
  }
}

class WindowCaptionTest : public Form1Test,
                          public ::testing::WithParamInterface<const char*> {};

// At the dpi the window opened at.
TEST_P(WindowCaptionTest, FitsItsControlInTheWindow) {
  const Control& entry = entry_named(GetParam());
  expect_caption_fits(hwnd(), entry, control(entry.name), form_->dpi());
}

// The names serve both as the controls to look up and as test name suffixes. Text fields and the
// picture are left out, as expect_caption_fits fails for them.
INSTANTIATE_TEST_SUITE_P(Captions, WindowCaptionTest,
                         ::testing::Values("Label1", "Label2", "Frame1",
                                           "Label3", "Label11", "Label12",
                                           "Label10", "Label4", "Label8",
                                           "Command1", "Label6", "Label7",
                                           "Command2", "Label5", "Label9"),
                         [](const ::testing::TestParamInfo<const char*>& row) {
                           return std::string(row.param);
                         });

// The captions that say which quantity a field takes, as the window shows
// them: whole, on one line, up to their last word.
struct QuantityCaption {
  const char* control;
  const wchar_t* caption;
  const wchar_t* last_word;
};

void PrintTo(const QuantityCaption& c, std::ostream* out) { *out << c.control; }

class QuantityCaptionTest
    : public Form1Test,
      public ::testing::WithParamInterface<QuantityCaption> {};

TEST_P(QuantityCaptionTest, ShowsWholeUpToItsLastWord) {
  const QuantityCaption& quantity = GetParam();
  const HWND label = control(quantity.control);
  const std::wstring caption = text_of(label);
  // An ASSERT, because the cut further down counts characters back from the end and makes sense
  // only if the caption is the expected one.
  ASSERT_EQ(caption, quantity.caption);
  RECT client{};
  GetClientRect(label, &client);
  const ControlDc dc(label);
  SCOPED_TRACE(std::to_string(form_->dpi()) + " dpi");
  // Wrapped to the label's width, the caption must be just one line high; a second line would
  // double the height.
  EXPECT_EQ(dc.wrapped(caption, client.right, DT_LEFT).cy, dc.line_height())
      << "the caption wraps: its last line is below the label";
  const std::wstring_view last_word = quantity.last_word;
  // Cuts the last word off: "Volume seringue (cc)" has 20 characters and "(cc)" has 4, so the
  // first 16 remain, with the space before the bracket.
  const std::wstring before_last_word =
      caption.substr(0, caption.size() - last_word.size());
  // Checked apart from the whole caption so that a failure tells how much is lost: here even the
  // last word would not begin within the label, while the next check fails if the word only runs
  // over the edge.
  EXPECT_LT(dc.one_line(before_last_word).cx, client.right);
  EXPECT_LE(dc.one_line(caption).cx, client.right)
      << to_utf8(last_word) << " ends beyond the label";
  EXPECT_LE(dc.line_height(), client.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Quantities, QuantityCaptionTest,
    ::testing::Values(
        QuantityCaption{"Label4", L"Dosage de l'ampoule", L"l'ampoule"},
        QuantityCaption{"Label6", L"Volume de l'ampoule", L"l'ampoule"},
        QuantityCaption{"Label11", L"Volume seringue (cc)", L"(cc)"}),
    [](const ::testing::TestParamInfo<QuantityCaption>& row) {
      return std::string(row.param.control);
    });

// Windows 8.1's WM_DPICHANGED, which the headers declare from Windows 7's
// on only.
constexpr UINT kDpiChangedMessage = 0x02E0;

// The dpis Windows announces in turn, as the window is moved from screen to
// screen.
struct DpiChanges {
  const char* name;
  // Applied in order to one window, so each entry after the first starts from the dpi that the one
  // before left behind.
  std::vector<int> dpis;
};

void PrintTo(const DpiChanges& row, std::ostream* out) { *out << row.name; }

class DpiChangeTest : public Form1Test,
                      public ::testing::WithParamInterface<DpiChanges> {
 protected:
  // Where Windows would suggest the window go: a little further on, its
  // size scaled from the old dpi to the new.
  RECT suggested_for(int dpi) const {
    RECT now{};
    GetWindowRect(hwnd(), &now);
    // The form's present dpi is the old one only until the change is announced, so the suggestion
    // has to be worked out first. A window 318 pixels wide going from 96 to 144 dpi is suggested
    // at 477.
    const int old_dpi = form_->dpi();
    // The odd little shift makes the suggested corner differ from the present one, so a window
    // that ignored the suggestion would be found out.
    const POINT corner{now.left + 7, now.top + 5};
    return {corner.x, corner.y,
            corner.x + MulDiv(now.right - now.left, dpi, old_dpi),
            corner.y + MulDiv(now.bottom - now.top, dpi, old_dpi)};
  }

  void announce(int dpi, const RECT& suggested) {
    // The message carries the dpi for each axis in its two words and the suggested rectangle by
    // address. It is sent, not posted, so the rectangle is still there while the window handles
    // it.
    SendMessageW(hwnd(), kDpiChangedMessage, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
  }

  HGDIOBJ font_handle(std::string_view name) const {
    return reinterpret_cast<HGDIOBJ>(
        SendMessageW(control(name), WM_GETFONT, 0, 0));
  }

  HGDIOBJ picture_handle() const {
    return reinterpret_cast<HGDIOBJ>(
        SendMessageW(control("Image1"), STM_GETIMAGE, IMAGE_BITMAP, 0));
  }
};

FormFont font_chosen_at(int dpi) {
  const HDC screen = GetDC(nullptr);
  // Chooses the font afresh from the screen's context, so the live controls are compared with a
  // choice that owes nothing to what the window has stored.
  FormFont font = choose_form_font(screen, dpi);
  ReleaseDC(nullptr, screen);
  return font;
}

TEST_P(DpiChangeTest, WindowLaysItselfOutAgainAsIfItHadOpenedAtTheNewDpi) {
  for (const int dpi : GetParam().dpis) {
    SCOPED_TRACE(std::to_string(form_->dpi()) + " to " + std::to_string(dpi) +
                 " dpi");
    // The handles must be read before the announcement; afterwards the controls give the new ones
    // and the old could no longer be checked.
    const HGDIOBJ old_font = font_handle("Label2");
    const HGDIOBJ old_bold_font = font_handle("Label1");
    const HGDIOBJ old_picture = picture_handle();
    const RECT suggested = suggested_for(dpi);
    announce(dpi, suggested);
    pump(hwnd());
    ASSERT_EQ(form_->dpi(), dpi);

    // The old fonts and picture freed, the new ones shown.
    EXPECT_EQ(GetObjectType(old_font), 0u) << "old font kept";
    EXPECT_EQ(GetObjectType(old_bold_font), 0u) << "old bold font kept";
    EXPECT_EQ(GetObjectType(old_picture), 0u) << "old picture kept";

    RECT window{};
    GetWindowRect(hwnd(), &window);
    // Only the corner is taken from the suggestion. The size is checked through the client area
    // instead, since title bar and borders need not grow in step with the dpi.
    EXPECT_EQ(window.left, suggested.left);
    EXPECT_EQ(window.top, suggested.top);
    RECT client{};
    GetClientRect(hwnd(), &client);
    const PixelRect area = client_area(dpi);
    EXPECT_EQ(client.right, area.width);
    EXPECT_EQ(client.bottom, area.height);

    const FormFont chosen = font_chosen_at(dpi);
    for (const Control& entry : kForm1Controls) {
      SCOPED_TRACE(entry.name);
      const HWND shown = control(entry.name);
      const HWND parent =
          entry.container.empty() ? hwnd() : control(entry.container);
      const RECT rect = rect_in(shown, parent);
      const PixelRect expected = pixel_rect(entry, dpi, Origin::Container);
      EXPECT_EQ(rect.left, expected.left);
      EXPECT_EQ(rect.top, expected.top);
      EXPECT_EQ(rect.right - rect.left, expected.width);
      EXPECT_EQ(rect.bottom - rect.top, expected.height);
      if (entry.kind == ControlKind::Picture) {
        const SIZE picture =
            bitmap_size(static_cast<HBITMAP>(picture_handle()));
        EXPECT_EQ(picture.cx, expected.width);
        EXPECT_EQ(picture.cy, expected.height);
        continue;
      }
      const LOGFONTW font = font_of(shown);
      EXPECT_EQ(font.lfFaceName, chosen.face);
      // The chosen height is a positive count of pixels, while the font's record holds a character
      // height as a negative number.
      EXPECT_EQ(font.lfHeight, -chosen.pixel_height);
      EXPECT_EQ(font.lfWeight, entry.bold ? FW_BOLD : FW_NORMAL);
      // A text field holds what the user types, not a caption, and expect_caption_fits would fail
      // for it.
      if (entry.kind != ControlKind::TextField) {
        expect_caption_fits(hwnd(), entry, shown, dpi);
      }
    }
  }
}

// The last case makes two changes in one window, so the second must free fonts and a picture that
// the first change made, not those the window opened with.
INSTANTIATE_TEST_SUITE_P(Screens, DpiChangeTest,
                         ::testing::Values(DpiChanges{"To120Dpi", {120}},
                                           DpiChanges{"To144Dpi", {144}},
                                           DpiChanges{"To192Dpi", {192}},
                                           DpiChanges{"To144AndBackTo96Dpi",
                                                      {144, 96}}),
                         [](const ::testing::TestParamInfo<DpiChanges>& row) {
                           return std::string(row.param.name);
                         });

// The result box, open, as a nurse sees and uses it.

std::vector<std::wstring> lines_of(const std::wstring& text) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  // Each turn takes the text up to the next line break and steps over its two characters. What is
  // left after the last break is added below the loop, so "a\r\nb" gives two lines and an empty
  // text gives one empty line.
  for (std::size_t end; (end = text.find(L"\r\n", start)) != text.npos;
       start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

// What the box's text control shows, measured in its own font at its own
// width: each line's width on one line, and the height of the whole text
// wrapped as a static or an edit wraps it.
struct ShownText {
  int width = 0;
  int height = 0;
  int line_height = 0;
  std::vector<int> line_widths;
  int wrapped_height = 0;
  bool scrolls = false;
};

ShownText measure_shown_text(HWND text) {
  ShownText shown;
  RECT client{};
  GetClientRect(text, &client);
  shown.width = client.right;
  shown.height = client.bottom;
  // Read from the style, where the scroll bar shows that the box gave up fitting its widest line
  // on the screen.
  shown.scrolls = (GetWindowLongPtrW(text, GWL_STYLE) & WS_HSCROLL) != 0;
  const ControlDc dc(text);
  shown.line_height = dc.line_height();
  const std::wstring whole = text_of(text);
  for (const std::wstring& line : lines_of(whole)) {
    shown.line_widths.push_back(dc.one_line(line).cx);
  }
  // Measured at the control's real width: when this exceeds the line count times the line height,
  // some line has been broken in two.
  shown.wrapped_height = dc.wrapped(whole, shown.width, DT_LEFT).cy;
  return shown;
}

// Puts the measured widths into the failure trace, so a line that is too wide can be told from a
// box that is too small.
void PrintTo(const ShownText& shown, std::ostream* out) {
  *out << "lines of";
  for (const int width : shown.line_widths) *out << " " << width;
  *out << " px in " << shown.width << " x " << shown.height << " px, lines of "
       << shown.line_height << " px";
}

// Run at the screen's dpi; ResultBoxAtDpi runs it again at 96, 144 and 192.
TEST_F(ResultBoxTest, ShowsEveryLineWholeAtTheScreensDpi) {
  if (const std::optional<int> asked = testing::dpi_asked_for()) {
    // When a dpi has been asked for, the run must really be at it; otherwise a pass would say
    // nothing about that dpi.
    ASSERT_EQ(form_->dpi(), *asked) << "the screen's dpi did not change";
  }
  // The longest result a usual prescription gives: 47.5 ml of diluent and a
  // rate of many digits.
  const UserSeparatorsSetting setting(L",", L"\u00A0");
  // Typed after the separators are set, since 2,5 must read as a number: 50 less 2,5 gives the
  // 47.5 ml mentioned above.
  type_fields(L"3", L"2,5", L"7", L"50");
  const Box expected = model_box();
  ASSERT_EQ(expected.kind, Box::Kind::Result);
  ShownText shown;
  // The measuring has to happen in this callback, while the box is open; once the press returns
  // its window is gone and only the figures remain.
  const std::optional<MessageBoxSeen> seen = calculate_with(
      [&](HWND box) { shown = measure_shown_text(message_text_control(box)); });
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->title, to_utf16(expected.title));
  ASSERT_EQ(seen->text, to_utf16(expected.text));
  EXPECT_FALSE(seen->has_icon);
  EXPECT_EQ(seen->buttons, 1);
  EXPECT_TRUE(seen->ok_button);

  SCOPED_TRACE(std::to_string(form_->dpi()) + " dpi, " +
               ::testing::PrintToString(shown));
  ASSERT_EQ(shown.line_widths.size(), 5u);
  for (const int width : shown.line_widths) EXPECT_LE(width, shown.width);
  // Two different faults are told apart here: a wrapped height above five lines means a broken
  // line, while a control lower than five lines would hide the last ones.
  EXPECT_EQ(shown.wrapped_height, 5 * shown.line_height) << "a line is wrapped";
  EXPECT_GE(shown.height, 5 * shown.line_height) << "a line is hidden";
  EXPECT_FALSE(shown.scrolls) << "no line is wider than the screen";
}

class ResultBoxAtDpi : public ::testing::TestWithParam<int> {};

TEST_P(ResultBoxAtDpi, ShowsEveryLineWhole) {
  // Runs the test above in a child process, so that the whole program starts at the wanted dpi
  // instead of being told of a change.
  const testing::ChildRun run = testing::run_tests_at_dpi(
      GetParam(), L"ResultBoxTest.ShowsEveryLineWholeAtTheScreensDpi");
  ASSERT_TRUE(run.exit_code.has_value()) << "no run at all\n" << run.output;
  EXPECT_EQ(*run.exit_code, 0u) << run.output;
  // GoogleTest also exits with 0 when a filter matches no test, so the output must say that
  // exactly one passed. Renaming the test above without changing the filter is caught here.
  EXPECT_NE(run.output.find("[  PASSED  ] 1 test."), std::string::npos)
      << run.output;
}

INSTANTIATE_TEST_SUITE_P(Screens, ResultBoxAtDpi,
                         ::testing::Values(96, 144, 192),
                         [](const ::testing::TestParamInfo<int>& row) {
                           return "At" + std::to_string(row.param) + "Dpi";
                         });

TEST_F(ResultBoxTest, CtrlCCopiesItsFiveLines) {
  type_fields(L"500", L"10", L"20", L"50");
  const std::wstring result = to_utf16(model_box().text);
  // Emptied before the box opens, so that a text found later can only have been copied since.
  empty_clipboard();
  std::optional<std::wstring> copied;
  const std::optional<MessageBoxSeen> seen = calculate_with([&](HWND box) {
    // If the box never takes the keyboard, nothing is sent: the keys might land in another window.
    // The copied text then stays empty and the check below fails.
    if (!box_takes_keys(box)) return;
    send_key_stroke('C', VK_CONTROL);
    copied = wait_for_clipboard_text();
  });
  ASSERT_TRUE(seen.has_value());
  ASSERT_TRUE(copied.has_value()) << "nothing copied";
  EXPECT_EQ(*copied, result);
}

TEST_F(ResultBoxTest, CtrlCCopiesOnlyWhatTheNurseSelected) {
  type_fields(L"500", L"10", L"20", L"50");
  empty_clipboard();
  const std::wstring result = to_utf16(model_box().text);
  // The diluent's volume and its unit, in the third line.
  const std::size_t third_line =
      result.find(L"\r\n", result.find(L"\r\n") + 2) + 2;
  // The third line begins after the second line break, and the volume at its first digit. The cut
  // below stops before " de ", so from "40 ml de" it would keep "40 ml".
  const auto start =
      static_cast<WPARAM>(result.find_first_of(L"0123456789", third_line));
  const std::wstring volume =
      result.substr(start, result.find(L" de ", start) - start);
  // Guards the search itself: with nothing found to select, the copy could prove nothing.
  ASSERT_FALSE(volume.empty()) << to_utf8(result);
  std::optional<std::wstring> copied;
  const std::optional<MessageBoxSeen> seen = calculate_with([&](HWND box) {
    const HWND text = message_text_control(box);
    if (!box_takes_keys(box)) return;
    post_click(text);
    // The click is posted, so it takes effect some time later. A click in an edit control drops
    // the selection, so selecting must wait until the focus shows that the click has arrived.
    if (!eventually([&] { return focus_of_thread(box) == text; })) return;
    // The end position is one past the last selected character, so start plus the length covers
    // the volume exactly.
    SendMessageW(text, EM_SETSEL, start,
                 static_cast<LPARAM>(start + volume.size()));
    send_key_stroke('C', VK_CONTROL);
    copied = wait_for_clipboard_text();
  });
  ASSERT_TRUE(seen.has_value());
  ASSERT_TRUE(copied.has_value()) << "nothing copied";
  EXPECT_EQ(*copied, volume);
}

TEST_F(ResultBoxTest, EnterEscAndTheCloseButtonCloseItAndTheFocusComesBack) {
  struct Closing {
    const char* how;
    // A plain function pointer is enough because none of the lambdas in the table captures
    // anything.
    void (*act)(HWND box);
  };
  const Closing closings[] = {
      {"Enter", [](HWND) { send_key_stroke(VK_RETURN); }},
      {"Esc", [](HWND) { send_key_stroke(VK_ESCAPE); }},
      {"close button",
       [](HWND box) { PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  type_fields(L"500", L"10", L"20", L"50");
  for (const Closing& closing : closings) {
    SCOPED_TRACE(closing.how);
    bool closed = false;
    const std::optional<MessageBoxSeen> seen = calculate_with([&](HWND box) {
      if (!box_takes_keys(box)) return;
      closing.act(box);
      // Waits here, inside the callback, so that the window is seen to go because of this action.
      // If the box never took keys, closed stays false and the check after it fails.
      closed = eventually([box] { return !IsWindow(box); });
    });
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(closed);
    EXPECT_EQ(focused_name(), L"Command1");
  }
}

// A line wider than the screen, which no result has, still does not wrap:
// the box stays on the screen and its text scrolls sideways.
TEST_F(ResultBoxTest, ALineWiderThanTheScreenScrollsSidewaysInsteadOfWrapping) {
  std::wstring wide_line;
  // Eight characters sixty times make a line of 480. Spaces throughout would let an ordinary text
  // control wrap it, so staying on one line has to come from the box.
  for (int i = 0; i < 60; ++i) wide_line += L"47.5 ml ";
  const std::wstring text = L"Calcul du d\u00E9bit en ml/h\r\n" + wide_line +
                            L"\r\nEquivalent \u00E0: 7 mg/h";
  RECT box_rect{};
  RECT work{};
  bool scrolls = false;
  LRESULT line_count = 0;
  MessageBoxWatcher watcher([&](HWND box) {
    GetWindowRect(box, &box_rect);
    MONITORINFO monitor{};
    // GetMonitorInfoW refuses the structure unless its size has been filled in first.
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTOPRIMARY), &monitor);
    work = monitor.rcWork;
    const HWND shown = message_text_control(box);
    scrolls = (GetWindowLongPtrW(shown, GWL_STYLE) & WS_HSCROLL) != 0;
    // An edit control counts lines as displayed, so a wrapped line would raise the count above the
    // three in the text.
    line_count = SendMessageW(shown, EM_GETLINECOUNT, 0, 0);
  });
  // Called directly, because no prescription gives such a line. It returns only when the box has
  // closed, so the values that the callback stored are complete by the next line.
  show_result_box(hwnd(), to_utf16(calc::kResultTitle), text);
  const std::optional<MessageBoxSeen> seen = watcher.stop();
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->text, text);
  EXPECT_TRUE(scrolls);
  EXPECT_EQ(line_count, 3);
  // Compared with the work area, which leaves out the taskbar, not with the full screen.
  EXPECT_GE(box_rect.left, work.left);
  EXPECT_LE(box_rect.right, work.right);
}

// Bounds a message loop that should end by itself.
constexpr int kLoopTimedOut = 99;

void CALLBACK end_loop(HWND, UINT, UINT_PTR, DWORD) {
  // Called from inside the loop when the timer's message is dispatched. The quit status 99 differs
  // from the expected 0, so a loop that had to be stopped fails the test instead of hanging it.
  PostQuitMessage(kLoopTimedOut);
}

int run_loop_at_most(HWND dialog) {
  // With no window given, the requested id is ignored and Windows picks one; the returned id is
  // what KillTimer needs.
  const UINT_PTR timer = SetTimer(
      nullptr, 0, static_cast<UINT>(testing::kPatience.count()), end_loop);
  const int status = run_message_loop(dialog);
  // Timers repeat until they are killed. One left running could post a quit into a later test's
  // loop.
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
         // The button gets the focus before the key is queued, as it would when a user had reached
         // it with the keyboard.
         SetFocus(arret);
         post_key_stroke(arret, VK_SPACE);
       }},
      {"click on Arr\u00EAt", [](HWND, HWND arret) { post_click(arret); }},
      {"closing the window",
       [](HWND window, HWND) { PostMessageW(window, WM_CLOSE, 0, 0); }},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.how);
    // The first ending uses the fixture's window. Each ending destroys its window, so the next
    // turn finds no handle and opens a new form.
    if (form_->hwnd() == nullptr) {
      form_ = std::make_unique<Form1>();
      ASSERT_TRUE(form_->create(GetModuleHandleW(nullptr), SW_SHOWNORMAL));
    }
    // Kept in a local because the form gives up its handle on closing, and the old handle is still
    // needed to ask whether the window is gone.
    const HWND window = hwnd();
    // The actions that press a key, click or close only queue messages; nothing happens until the
    // loop on the next line runs, so the loop itself is seen to end.
    ending.act(window, control("Command2"));
    EXPECT_EQ(run_loop_at_most(window), 0);
    EXPECT_FALSE(IsWindow(window));
    // The form must forget the destroyed window; the check at the top of the next turn relies on
    // it.
    EXPECT_EQ(form_->hwnd(), nullptr);
  }
}

}  // namespace
}  // namespace seringue::shell::win32
