// The text fields as a nurse enters values in them: the start "0" replaced
// by the first digit however the field is reached, the focus on the value
// to correct after a report, a report's text copied, an edit that would
// make a field too long refused whole, and what a screen reader is told of
// each field. Every box and report expected is the model's.
#include <gtest/gtest.h>
#include <oleacc.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "form1_fixture.h"
#include "shell/form_model.h"
#include "shell/win32/accessible_texts.h"
#include "shell/win32/form1.h"
#include "shell/win32/wide_text.h"
#include "window_driver.h"

namespace seringue::shell::win32 {
namespace {

using testing::eventually;
using testing::field_name;
using testing::Form1Test;
using testing::MessageBoxSeen;
using testing::MessageBoxWatcher;
using testing::post_chars;
using testing::pump;
using testing::ResultBoxTest;
using testing::selects_whole_text;
using testing::send_key_stroke;
using testing::text_of;
using testing::type_text;

constexpr calc::Field kDose = calc::Field::Dose;

void expect_shows(const std::optional<MessageBoxSeen>& seen, const Box& box) {
  ASSERT_TRUE(seen.has_value()) << "no box";
  EXPECT_EQ(seen->title, to_utf16(box.title));
  EXPECT_EQ(seen->text, to_utf16(box.text));
  EXPECT_EQ(seen->has_icon, box.kind == Box::Kind::ErrorReport);
  EXPECT_EQ(seen->buttons, 1);
  EXPECT_TRUE(seen->ok_button);
}

void set_clipboard_text(std::wstring_view text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  ASSERT_NE(memory, nullptr);
  auto* locked = static_cast<wchar_t*>(GlobalLock(memory));
  std::memcpy(locked, text.data(), text.size() * sizeof(wchar_t));
  locked[text.size()] = L'\0';
  GlobalUnlock(memory);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const bool taken = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  CloseClipboard();
  if (!taken) GlobalFree(memory);
  ASSERT_TRUE(taken);
}

// The start "0", or another text, and the ways a field takes the focus.

enum class Focusing {
  Tab,
  ClickLeftOfTheText,
  ClickRightOfTheText,
  DragFromRightToLeftOfTheText,
  SetFocus
};

struct FocusCase {
  const char* name;
  const wchar_t* held;
  Focusing how;
  const wchar_t* typed;
  const wchar_t* expected;
};

void PrintTo(const FocusCase& c, std::ostream* out) { *out << c.name; }

class FocusingAFieldTest : public Form1Test,
                           public ::testing::WithParamInterface<FocusCase> {
 protected:
  // Where a click lands in the field, on the screen: `x` pixels from its
  // client area's left edge, or from its right edge if negative.
  static POINT point_in(HWND field, int x) {
    RECT client{};
    GetClientRect(field, &client);
    POINT point{x < 0 ? client.right + x : x, client.bottom / 2};
    ClientToScreen(field, &point);
    return point;
  }

  // A real click, so that the edit places its caret where the mouse is.
  void click(HWND field, int press_x, int release_x) {
    ASSERT_TRUE(eventually([&] { return GetForegroundWindow() == hwnd(); }));
    testing::send_drag(point_in(field, press_x), point_in(field, release_x));
    // The button's release handled: the focus moved and the button is up.
    ASSERT_TRUE(eventually([&] {
      pump(hwnd());
      return GetFocus() == field && GetKeyState(VK_LBUTTON) >= 0;
    }));
  }

  void focus(HWND field, Focusing how) {
    switch (how) {
      case Focusing::Tab:
        testing::press_key(hwnd(), VK_TAB);
        break;
      case Focusing::ClickLeftOfTheText:
        click(field, 1, 1);
        break;
      case Focusing::ClickRightOfTheText:
        click(field, -2, -2);
        break;
      case Focusing::DragFromRightToLeftOfTheText:
        click(field, -2, 1);
        break;
      case Focusing::SetFocus:
        // What UI Automation's SetFocus and MSAA's accSelect do for an
        // edit; Wine implements neither.
        SetFocus(field);
        pump(hwnd());
        break;
    }
  }
};

TEST_P(FocusingAFieldTest, SelectsTheStartZeroWholeSoTheDigitTypedReplacesIt) {
  const FocusCase& c = GetParam();
  const HWND field = field_control(kDose);
  SetWindowTextW(field, c.held);
  ASSERT_EQ(focused_name(), L"Command1");

  focus(field, c.how);
  ASSERT_EQ(GetFocus(), field);
  EXPECT_EQ(selects_whole_text(field), selects_whole_on_focus(to_utf8(c.held)));
  post_chars(field, c.typed);
  pump(hwnd());
  EXPECT_EQ(text_of(field), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FocusingAFieldTest,
    ::testing::Values(
        FocusCase{"TabOntoTheZero", L"0", Focusing::Tab, L"5", L"5"},
        FocusCase{"ClickLeftOfTheZero", L"0", Focusing::ClickLeftOfTheText,
                  L"5", L"5"},
        FocusCase{"ClickRightOfTheZero", L"0", Focusing::ClickRightOfTheText,
                  L"5", L"5"},
        FocusCase{"ClickOnTheZeroThatSlipsLeft", L"0",
                  Focusing::DragFromRightToLeftOfTheText, L"5", L"5"},
        FocusCase{"ScreenReaderFocusOnTheZero", L"0", Focusing::SetFocus, L"5",
                  L"5"},
        FocusCase{"ClickLeftOfTwelveTypesBeforeIt", L"12",
                  Focusing::ClickLeftOfTheText, L"5", L"512"},
        FocusCase{"ClickRightOfTwelveTypesAfterIt", L"12",
                  Focusing::ClickRightOfTheText, L"5", L"125"}),
    [](const ::testing::TestParamInfo<FocusCase>& row) {
      return std::string(row.param.name);
    });

// Values Calculer refuses: the model's report, then the focus on the first
// field it names with its text selected.

struct RefusedValues {
  const char* name;
  const wchar_t* dosage;
  const wchar_t* volume;
  const wchar_t* poso;
  const wchar_t* syringe_volume;
};

void PrintTo(const RefusedValues& c, std::ostream* out) { *out << c.name; }

class ErrorReportTest : public ResultBoxTest,
                        public ::testing::WithParamInterface<RefusedValues> {};

TEST_P(ErrorReportTest, ShowsTheModelsReportThenFocusesTheFieldItNames) {
  const RefusedValues& c = GetParam();
  type_fields(c.dosage, c.volume, c.poso, c.syringe_volume);
  const std::vector<std::wstring> before = field_texts();
  const Box expected = model_box();
  ASSERT_EQ(expected.kind, Box::Kind::ErrorReport);
  ASSERT_TRUE(expected.field_to_correct.has_value());

  expect_shows(calculate(), expected);
  EXPECT_EQ(field_texts(), before);
  EXPECT_EQ(focused_name(), to_utf16(field_name(*expected.field_to_correct)));
  EXPECT_TRUE(selects_whole_text(GetFocus()));
}

INSTANTIATE_TEST_SUITE_P(
    Values, ErrorReportTest,
    ::testing::Values(
        RefusedValues{"LettersForTheDose", L"abc", L"10", L"20", L"50"},
        RefusedValues{"ZeroDose", L"0", L"10", L"20", L"50"},
        RefusedValues{"StartUpZeros", L"0", L"0", L"0", L"0"},
        RefusedValues{"AmpoulesLargerThanTheSyringe", L"500", L"60", L"20",
                      L"50"},
        RefusedValues{"EmptySyringe", L"500", L"10", L"20", L"0"},
        RefusedValues{"NoHourlyDose", L"500", L"10", L"0", L"50"},
        RefusedValues{"NegativeDose", L"-500", L"10", L"20", L"50"}),
    [](const ::testing::TestParamInfo<RefusedValues>& row) {
      return std::string(row.param.name);
    });

// A report's text copied with Ctrl+C, as the result's is.

enum class Report { OfCalculer, OfARefusedPaste };

class ReportCopyTest : public ResultBoxTest,
                       public ::testing::WithParamInterface<Report> {
 protected:
  // Brings the report up; the box the model gives for it.
  Box provoke(Report report, const MessageBoxWatcher::WhileOpen& while_open) {
    MessageBoxWatcher watcher(while_open);
    if (report == Report::OfCalculer) {
      type_fields(L"abc", L"10", L"20", L"50");
      const Box expected = model_box();
      testing::press_with_space(hwnd(), control("Command1"));
      seen_ = watcher.stop();
      return expected;
    }
    const std::size_t pasted = 2 * kFieldLengthLimit;
    set_clipboard_text(std::wstring(pasted, L'5'));
    // A box opened over a window still in the background does not take the
    // keys either; a loaded machine brings the window forward late.
    EXPECT_TRUE(eventually([&] { return GetForegroundWindow() == hwnd(); }));
    SetFocus(field_control(kDose));
    SendMessageW(field_control(kDose), EM_SETSEL, 0, -1);
    SendMessageW(field_control(kDose), WM_PASTE, 0, 0);
    seen_ = watcher.stop();
    return *box_for_edit(kDose, pasted);
  }

  std::optional<MessageBoxSeen> seen_;
};

TEST_P(ReportCopyTest, CtrlCCopiesTheWholeReport) {
  std::optional<std::wstring> copied;
  const Box expected = provoke(GetParam(), [&](HWND box) {
    if (!testing::box_takes_keys(box)) return;
    testing::empty_clipboard();
    send_key_stroke('C', VK_CONTROL);
    copied = testing::wait_for_clipboard_text();
  });
  expect_shows(seen_, expected);
  ASSERT_TRUE(copied.has_value()) << "nothing copied";
  EXPECT_EQ(*copied, to_utf16(expected.text));
}

INSTANTIATE_TEST_SUITE_P(Reports, ReportCopyTest,
                         ::testing::Values(Report::OfCalculer,
                                           Report::OfARefusedPaste),
                         [](const ::testing::TestParamInfo<Report>& row) {
                           return row.param == Report::OfCalculer
                                      ? "OfCalculer"
                                      : "OfARefusedPaste";
                         });

// Edits that would leave a field longer than the model allows, refused
// whole; and those that just fit, done.

enum class Edit { PasteMessage, CtrlV, ShiftInsert, Typing };

struct EditCase {
  const char* name;
  std::size_t held;      // units of text in the field before the edit
  std::size_t selected;  // of them, the last ones selected
  Edit how;
  std::size_t inserted;  // units pasted or typed
  std::size_t length;    // the field's length if the edit were made
  // Units of further lines on the clipboard, after a line break: a
  // single-line edit pastes the first line alone.
  std::size_t further_lines = 0;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class FieldLengthTest : public Form1Test,
                        public ::testing::WithParamInterface<EditCase> {
 protected:
  void edit(HWND field, Edit how, std::size_t inserted) {
    switch (how) {
      case Edit::PasteMessage:
        SendMessageW(field, WM_PASTE, 0, 0);
        break;
      case Edit::CtrlV:
        send_key_stroke('V', VK_CONTROL);
        break;
      case Edit::ShiftInsert:
        send_key_stroke(VK_INSERT, VK_SHIFT);
        break;
      case Edit::Typing:
        post_chars(field, std::wstring(inserted, L'5'));
        break;
    }
  }
};

TEST_P(FieldLengthTest, RefusesWholeAnEditThatMakesTheFieldTooLong) {
  const EditCase& c = GetParam();
  const HWND field = field_control(kDose);
  const std::wstring held(c.held, L'7');
  SetWindowTextW(field, held.c_str());
  if (c.how != Edit::Typing) {
    std::wstring clipboard(c.inserted, L'5');
    if (c.further_lines > 0) {
      clipboard += L"\r\n" + std::wstring(c.further_lines, L'6');
    }
    set_clipboard_text(clipboard);
  }
  ASSERT_TRUE(eventually([&] { return GetForegroundWindow() == hwnd(); }));
  SetFocus(field);
  SendMessageW(field, EM_SETSEL, c.held - c.selected, c.held);
  const std::optional<Box> report = box_for_edit(kDose, c.length);

  std::atomic<bool> closed = false;
  std::chrono::steady_clock::duration until_shown{};
  const auto start = std::chrono::steady_clock::now();
  MessageBoxWatcher watcher([&](HWND) {
    until_shown = std::chrono::steady_clock::now() - start;
    closed = true;
  });
  edit(field, c.how, c.inserted);
  // Keys come through the system's queue: handled once the box closed or
  // the text changed.
  eventually([&] {
    pump(hwnd());
    return closed || text_of(field) != held;
  });
  const std::optional<MessageBoxSeen> seen = watcher.stop();

  if (!report) {
    EXPECT_FALSE(seen.has_value()) << ::testing::PrintToString(*seen);
    EXPECT_EQ(text_of(field), held.substr(0, c.held - c.selected) +
                                  std::wstring(c.inserted, L'5'));
    return;
  }
  expect_shows(seen, *report);
  EXPECT_TRUE(text_of(field) == held) << "the field's text changed";
  const auto shown_after =
      std::chrono::duration_cast<std::chrono::milliseconds>(until_shown);
  // Told, not held to a bound: a loaded machine must not fail a sound
  // window.
  RecordProperty("report_shown_after_ms", std::to_string(shown_after.count()));
  EXPECT_EQ(GetFocus(), field);
  EXPECT_TRUE(selects_whole_text(field));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, FieldLengthTest,
    ::testing::Values(EditCase{"PasteMessageOfAMillionUnits", 3, 0,
                               Edit::PasteMessage, 1'000'000, 1'000'003},
                      EditCase{"CtrlVOfTenMillionUnits", 3, 0, Edit::CtrlV,
                               10'000'000, 10'000'003},
                      EditCase{"ShiftInsertOfAMillionUnitsOverTheWholeText", 3,
                               3, Edit::ShiftInsert, 1'000'000, 1'000'000},
                      EditCase{"PasteOneUnitTooMany", 3, 0, Edit::CtrlV,
                               kFieldLengthLimit - 2, kFieldLengthLimit + 1},
                      EditCase{"PasteThatJustFitsOverTheSelection", 3, 2,
                               Edit::CtrlV, kFieldLengthLimit - 1,
                               kFieldLengthLimit},
                      EditCase{"PasteOfAMillionUnitsWhoseFirstLineFits", 3, 3,
                               Edit::CtrlV, 5, 5, 1'000'000},
                      EditCase{"TypingPastTheLimit", kFieldLengthLimit, 0,
                               Edit::Typing, 1, kFieldLengthLimit + 1},
                      EditCase{"TypingOverASelectionAtTheLimit",
                               kFieldLengthLimit, 1, Edit::Typing, 1,
                               kFieldLengthLimit}),
    [](const ::testing::TestParamInfo<EditCase>& row) {
      return std::string(row.param.name);
    });

// What the window tells a screen reader of each field, as the annotation
// service hears it: Wine's service annotates nothing (E_NOTIMPL), and its
// standard accessible objects read no annotation, so the test stands in
// for the service, registered in its place for this thread.

struct Annotation {
  HWND control;
  DWORD object;
  DWORD child;
  MSAAPROPID property;
  std::wstring text;
};

struct Clearing {
  HWND control;
  DWORD object;
  DWORD child;
  std::vector<MSAAPROPID> properties;
};

class RecordingAnnotations final : public IAccPropServices,
                                   public IClassFactory {
 public:
  std::vector<Annotation> annotations;
  std::vector<Clearing> clearings;

  // IUnknown, for both interfaces; the object lives on the test's stack.
  HRESULT WINAPI QueryInterface(REFIID id, void** object) override {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IAccPropServices)) {
      *object = static_cast<IAccPropServices*>(this);
    } else if (IsEqualIID(id, IID_IClassFactory)) {
      *object = static_cast<IClassFactory*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    return S_OK;
  }
  ULONG WINAPI AddRef() override { return 2; }
  ULONG WINAPI Release() override { return 1; }

  // IClassFactory: every instance is this one.
  HRESULT WINAPI CreateInstance(IUnknown* outer, REFIID id,
                                void** object) override {
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return QueryInterface(id, object);
  }
  HRESULT WINAPI LockServer(BOOL) override { return S_OK; }

  // What the window may call.
  HRESULT WINAPI SetHwndPropStr(HWND hwnd, DWORD object, DWORD child,
                                MSAAPROPID property, LPCWSTR text) override {
    annotations.push_back({hwnd, object, child, property, text});
    return S_OK;
  }
  HRESULT WINAPI ClearHwndProps(HWND hwnd, DWORD object, DWORD child,
                                const MSAAPROPID* properties,
                                int count) override {
    clearings.push_back(
        {hwnd, object, child, {properties, properties + count}});
    return S_OK;
  }

  // The rest of the service, which the window has no use for.
  HRESULT WINAPI SetPropValue(const BYTE*, DWORD, MSAAPROPID,
                              VARIANT) override {
    return unexpected();
  }
  HRESULT WINAPI SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int,
                               IAccPropServer*, AnnoScope) override {
    return unexpected();
  }
  HRESULT WINAPI ClearProps(const BYTE*, DWORD, const MSAAPROPID*,
                            int) override {
    return unexpected();
  }
  HRESULT WINAPI SetHwndProp(HWND, DWORD, DWORD, MSAAPROPID, VARIANT) override {
    return unexpected();
  }
  HRESULT WINAPI SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int,
                                   IAccPropServer*, AnnoScope) override {
    return unexpected();
  }
  HRESULT WINAPI ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**,
                                           DWORD*) override {
    return unexpected();
  }
  HRESULT WINAPI DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*,
                                             DWORD*) override {
    return unexpected();
  }
  HRESULT WINAPI SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override {
    return unexpected();
  }
  HRESULT WINAPI SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override {
    return unexpected();
  }
  HRESULT WINAPI SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int,
                                    IAccPropServer*, AnnoScope) override {
    return unexpected();
  }
  HRESULT WINAPI ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*,
                                 int) override {
    return unexpected();
  }
  HRESULT WINAPI ComposeHmenuIdentityString(HMENU, DWORD, BYTE**,
                                            DWORD*) override {
    return unexpected();
  }
  HRESULT WINAPI DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*,
                                              DWORD*) override {
    return unexpected();
  }

 private:
  static HRESULT unexpected() {
    ADD_FAILURE() << "the window called the service for something else";
    return E_NOTIMPL;
  }
};

// The annotation of `property` on the control's own accessible object.
std::optional<std::wstring> annotated(const std::vector<Annotation>& all,
                                      HWND control,
                                      const MSAAPROPID& property) {
  std::optional<std::wstring> text;
  for (const Annotation& a : all) {
    if (a.control == control && IsEqualGUID(a.property, property) &&
        a.object == static_cast<DWORD>(OBJID_CLIENT) &&
        a.child == CHILDID_SELF) {
      text = a.text;
    }
  }
  return text;
}

bool cleared(const std::vector<Clearing>& all, HWND control,
             const MSAAPROPID& property) {
  for (const Clearing& c : all) {
    if (c.control != control || c.object != static_cast<DWORD>(OBJID_CLIENT) ||
        c.child != CHILDID_SELF) {
      continue;
    }
    for (const MSAAPROPID& p : c.properties) {
      if (IsEqualGUID(p, property)) return true;
    }
  }
  return false;
}

class AccessibleTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ASSERT_EQ(CoRegisterClassObject(
                  kAccPropServicesClass, static_cast<IClassFactory*>(&service_),
                  CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &registration_),
              S_OK);
  }

  void TearDown() override {
    CoRevokeClassObject(registration_);
    CoUninitialize();
    MSG quit{};
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }

  RecordingAnnotations service_;
  DWORD registration_ = 0;
};

TEST_F(AccessibleTextsTest, EachFieldIsNamedByItsCaptionAndDescribedByItsUnit) {
  std::vector<std::pair<const Control*, HWND>> fields;
  {
    Form1 form;
    ASSERT_TRUE(form.create(GetModuleHandleW(nullptr), SW_SHOWNORMAL));
    for (const Control& entry : kForm1Controls) {
      const HWND control = form.control(entry.name);
      if (!entry.field) {
        EXPECT_FALSE(annotated(service_.annotations, control, PROPID_ACC_NAME))
            << entry.name;
        continue;
      }
      SCOPED_TRACE(entry.name);
      fields.emplace_back(&entry, control);
      EXPECT_EQ(annotated(service_.annotations, control, PROPID_ACC_NAME),
                to_utf16(calc::field_caption(*entry.field)));
      EXPECT_EQ(
          annotated(service_.annotations, control, PROPID_ACC_DESCRIPTION),
          to_utf16(accessible_description(*entry.field)));
    }
    EXPECT_TRUE(service_.clearings.empty());
  }
  ASSERT_EQ(fields.size(), 4u);
  for (const auto& [entry, control] : fields) {
    SCOPED_TRACE(entry->name);
    EXPECT_TRUE(cleared(service_.clearings, control, PROPID_ACC_NAME));
    EXPECT_TRUE(cleared(service_.clearings, control, PROPID_ACC_DESCRIPTION));
  }
}

}  // namespace
}  // namespace seringue::shell::win32
