#include "shell/win32/form1.h"

#include <commctrl.h>

#include <algorithm>
#include <ranges>
#include <utility>

#include "shell/form_model.h"
#include "shell/greyed_text.h"
#include "shell/win32/form_font.h"
#include "shell/win32/resources.h"
#include "shell/win32/result_box.h"
#include "shell/win32/user_separators.h"
#include "shell/win32/wide_text.h"

namespace seringue::shell::win32 {
namespace {

constexpr wchar_t kClassName[] = L"SeringueForm1";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kWindowExStyle = 0;

// Windows 8.1's (the headers declare it from Windows 7's on): the window is
// now on a screen of another dpi, or its screen's dpi has changed.
constexpr UINT kDpiChangedMessage = 0x02E0;

// Control ids from here up: clear of IDOK and IDCANCEL, which
// IsDialogMessageW sends for Enter and Esc, and of the message box's own.
constexpr int kFirstControlId = 100;

Rgb rgb(COLORREF colour) {
  return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// The system's grey-text colour where it keeps to the greyed caption's rule
// against the window's text and face, otherwise the rule's own shade of the
// two: Windows' grey text, meant for controls out of use, may be too pale to
// read.
COLORREF greyed_caption_colour() {
  const Rgb candidates[] = {rgb(GetSysColor(COLOR_GRAYTEXT))};
  const Rgb greyed =
      greyed_text_colour(candidates, rgb(GetSysColor(COLOR_WINDOWTEXT)),
                         rgb(GetSysColor(COLOR_BTNFACE)));
  return RGB(greyed.red, greyed.green, greyed.blue);
}

bool register_class(HINSTANCE instance, WNDPROC window_proc) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, kClassName, &existing)) return true;

  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = window_proc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kClassName;
  // Each size picked from the icon group, not scaled from another.
  window_class.hIcon = static_cast<HICON>(LoadImageW(
      instance, MAKEINTRESOURCEW(SERINGUE_ICON), IMAGE_ICON,
      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED));
  window_class.hIconSm = static_cast<HICON>(LoadImageW(
      instance, MAKEINTRESOURCEW(SERINGUE_ICON), IMAGE_ICON,
      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  return RegisterClassExW(&window_class) != 0;
}

// GetDpiForWindow only exists from Windows 10 1607 on; before, the screen's
// dpi is the system's.
int window_dpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto get_dpi_for_window =
      reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void (*)()>(
          GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (get_dpi_for_window != nullptr) {
    return static_cast<int>(get_dpi_for_window(window));
  }
  const HDC screen = GetDC(window);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(window, screen);
  return dpi;
}

// The controls in creation order, which is their z-order from the top:
// labels, the frame and the picture first, each later one in the table drawn
// over the earlier ones, so that the picture covers the titles' margins and
// Label3 its frame's inside; then the text fields and buttons in the tab
// cycle, the order IsDialogMessageW moves the focus in.
std::vector<const Control*> creation_order() {
  std::vector<const Control*> order;
  for (const Control& entry : kForm1Controls | std::views::reverse) {
    if (!takes_focus(entry)) order.push_back(&entry);
  }
  order.insert(order.end(), kTabCycle.begin(), kTabCycle.end());
  return order;
}

struct WindowClass {
  const wchar_t* name;
  DWORD style;
  DWORD ex_style;
};

WindowClass window_class_of(const Control& entry) {
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  const bool centred = entry.alignment == Alignment::Centre;
  switch (entry.kind) {
    case ControlKind::Label: {
      // SS_CENTER and SS_LEFT wrap at word breaks; no label shows an
      // ampersand as an access key.
      const DWORD alignment = centred ? SS_CENTER : SS_LEFT;
      return {L"STATIC", kChild | SS_NOPREFIX | alignment, 0};
    }
    case ControlKind::TextField:
      return {L"EDIT",
              kChild | WS_TABSTOP | ES_AUTOHSCROLL |
                  (centred ? ES_CENTER : ES_LEFT),
              WS_EX_CLIENTEDGE};
    case ControlKind::Button:
      return {L"BUTTON", kChild | WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ControlKind::GroupBox:
      return {L"BUTTON", kChild | BS_GROUPBOX, 0};
    case ControlKind::Picture:
      return {L"STATIC", kChild | SS_BITMAP, 0};
  }
  return {L"STATIC", kChild, 0};
}

}  // namespace

Form1::~Form1() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

bool Form1::create(HINSTANCE instance, int show_command) {
  instance_ = instance;
  const INITCOMMONCONTROLSEX common_controls{sizeof common_controls,
                                             ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&common_controls);
  if (!register_class(instance, window_proc)) return false;

  const std::wstring title = to_utf16(kForm1.title);
  // Hidden until sized: the dpi is the screen's the window opens on.
  if (CreateWindowExW(kWindowExStyle, kClassName, title.c_str(), kWindowStyle,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, nullptr, nullptr, instance,
                      this) == nullptr) {
    return false;
  }
  dpi_ = window_dpi(hwnd_);
  fit_client_area();
  make_fonts();
  if (!create_controls()) return false;

  const auto first = std::ranges::find_if(
      controls_, [](const Child& c) { return takes_focus(*c.entry); });
  focus_ = first == controls_.end() ? nullptr : first->hwnd;
  // Activation gives the focus to focus_ (WM_ACTIVATE).
  ShowWindow(hwnd_, show_command);
  show_keyboard_cues();
  describe_fields();
  return true;
}

HWND Form1::control(std::string_view name) const noexcept {
  for (const Child& c : controls_) {
    if (c.entry->name == name) return c.hwnd;
  }
  return nullptr;
}

LRESULT CALLBACK Form1::window_proc(HWND window, UINT message, WPARAM wparam,
                                    LPARAM lparam) noexcept {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<Form1*>(
        reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
    form->hwnd_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form =
      reinterpret_cast<Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  return form->handle(message, wparam, lparam);
}

LRESULT Form1::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      // Enter and Esc come here from IsDialogMessageW as IDOK and IDCANCEL
      // with no control: there is no default or cancel button, so nothing
      // happens.
      if (HIWORD(wparam) == BN_CLICKED) {
        on_click(reinterpret_cast<HWND>(lparam));
      }
      return 0;
    case kDpiChangedMessage:
      change_dpi(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
      return 0;
    case WM_CTLCOLORSTATIC:
      return colour_static(reinterpret_cast<HDC>(wparam),
                           reinterpret_cast<HWND>(lparam));
    case WM_ACTIVATE:
      // As a dialog does: DefWindowProcW would focus the window itself.
      if (LOWORD(wparam) == WA_INACTIVE) {
        remember_focus();
      } else if (focus_ != nullptr) {
        SetFocus(focus_);
      }
      return 0;
    case WM_DESTROY:
      accessible_texts_.clear();
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      const HWND window = hwnd_;
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      controls_.clear();
      focus_ = nullptr;
      return DefWindowProcW(window, message, wparam, lparam);
    }
    default:
      return DefWindowProcW(hwnd_, message, wparam, lparam);
  }
}

// The frame measured as the window has it: on a screen at another dpi than
// the system's, Windows draws it for the screen's dpi from Windows 10 1703
// on and for the system's before, which no one function gives everywhere.
void Form1::fit_client_area() const {
  RECT window{};
  RECT client{};
  GetWindowRect(hwnd_, &window);
  GetClientRect(hwnd_, &client);
  const PixelRect wanted = client_area(dpi_);
  SetWindowPos(hwnd_, nullptr, 0, 0,
               window.right - window.left - client.right + wanted.width,
               window.bottom - window.top - client.bottom + wanted.height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Moved and sized as Windows suggests, then to the model's client area at
// the new dpi: the suggestion scales the old one, which may round a pixel
// short, and the controls do not move when the window is resized, so that
// pixel would cut the last of them.
void Form1::change_dpi(int dpi, const RECT& suggested) {
  // The controls show the old fonts and picture until they have the new
  // ones; these go at the end.
  const Font old_font = std::move(font_);
  const Font old_bold_font = std::move(bold_font_);
  const Bitmap old_picture = std::move(picture_);
  dpi_ = dpi;
  make_fonts();
  for (const Child& c : controls_) {
    const RECT rect = client_rect_of(*c.entry);
    SetWindowPos(c.hwnd, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    show_font_and_picture(c.hwnd, *c.entry);
  }
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top,
               suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  fit_client_area();
  RedrawWindow(hwnd_, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Form1::make_fonts() {
  const HDC dc = GetDC(hwnd_);
  const FormFont font = choose_form_font(dc, dpi_);
  ReleaseDC(hwnd_, dc);
  font_ = create_font(font, false);
  bold_font_ = create_font(font, true);
}

bool Form1::create_controls() {
  for (const Control* entry : creation_order()) {
    const auto index = entry - std::begin(kForm1Controls);
    const HWND control =
        create_control(*entry, kFirstControlId + static_cast<int>(index));
    if (control == nullptr) return false;
    controls_.push_back({entry, control});
  }
  return true;
}

// Windows hides focus frames and access-key underlines in a window opened
// with the mouse until the keyboard is first used; Calculer has the focus
// from the start and the nurse must see it.
void Form1::show_keyboard_cues() const {
  SendMessageW(hwnd_, WM_CHANGEUISTATE,
               MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
}

HWND Form1::create_control(const Control& entry, int id) {
  const WindowClass window_class = window_class_of(entry);
  const std::wstring text = to_utf16(entry.text);
  const RECT rect = client_rect_of(entry);
  const HWND control = CreateWindowExW(
      window_class.ex_style, window_class.name, text.c_str(),
      window_class.style, rect.left, rect.top, rect.right - rect.left,
      rect.bottom - rect.top, hwnd_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  if (control == nullptr) return nullptr;
  show_font_and_picture(control, entry);
  if (entry.kind == ControlKind::TextField && !make_field(control, entry)) {
    DestroyWindow(control);
    return nullptr;
  }
  return control;
}

// No length limit of the edit control's own: it would stop at 30,000
// characters and cut a pasted text silently. The field refuses a too-long
// edit whole instead.
bool Form1::make_field(HWND control, const Control& entry) {
  SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
  return make_text_field(control, *entry.field, *this);
}

// Once the window shows: starting COM takes a moment (under Wine tenths of
// a second), and the focus starts on Calculer, not on a field.
void Form1::describe_fields() {
  for (const Child& c : controls_) {
    if (!c.entry->field) continue;
    accessible_texts_.annotate(
        c.hwnd, to_utf16(calc::field_caption(*c.entry->field)),
        to_utf16(accessible_description(*c.entry->field)));
  }
}

void Form1::show_font_and_picture(HWND control, const Control& entry) {
  const HFONT font = entry.bold ? bold_font_.get() : font_.get();
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (entry.kind == ControlKind::Picture) set_picture(control, entry);
}

// The picture resource stretched to the control's size at this dpi.
void Form1::set_picture(HWND control, const Control& entry) {
  const PixelRect size = pixel_rect(entry, dpi_, Origin::Container);
  picture_.reset(static_cast<HBITMAP>(
      LoadImageW(instance_, MAKEINTRESOURCEW(SERINGUE_PICTURE), IMAGE_BITMAP,
                 size.width, size.height, 0)));
  SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP,
               reinterpret_cast<LPARAM>(picture_.get()));
}

// The control's rectangle in the window's client area. A control inside a
// container (Label3 in Frame1) is a sibling placed over it, as in a dialog,
// so that the window gets its colour messages and IsDialogMessageW would
// reach it.
RECT Form1::client_rect_of(const Control& entry) const {
  const PixelRect rect = pixel_rect(entry, dpi_, Origin::ClientArea);
  return {rect.left, rect.top, rect.left + rect.width, rect.top + rect.height};
}

const Control* Form1::entry_of(HWND control) const noexcept {
  for (const Child& c : controls_) {
    if (c.hwnd == control) return c.entry;
  }
  return nullptr;
}

HWND Form1::field_control(calc::Field field) const noexcept {
  for (const Child& c : controls_) {
    if (c.entry->field == field) return c.hwnd;
  }
  return nullptr;
}

std::string Form1::field_text(calc::Field field) const {
  return to_utf8(edit_text(field_control(field)));
}

void Form1::on_click(HWND button) {
  const Control* entry = entry_of(button);
  if (entry == nullptr) return;
  switch (entry->role) {
    case Role::Calculate:
      calculate();
      break;
    case Role::Quit:
      DestroyWindow(hwnd_);
      break;
    case Role::None:
      break;
  }
}

void Form1::calculate() {
  const auto text_of = [this](calc::Field field) { return field_text(field); };
  show(box_for_calculer(text_of, user_separators()));
}

// Modal to the window; when the box closes, the window is activated again
// and the focus goes back to the control that had it, unless the box names
// a field to correct.
void Form1::show(const Box& box) {
  const std::wstring title = to_utf16(box.title);
  const std::wstring text = to_utf16(box.text);
  if (box.kind == Box::Kind::Result) {
    show_result_box(hwnd_, title, text);
  } else {
    show_error_report(hwnd_, title, text);
  }
  if (box.field_to_correct) focus_to_correct(*box.field_to_correct);
}

void Form1::show_refused_edit(const Box& report) { show(report); }

// The whole text selected: what the nurse types next replaces the value the
// report found wrong.
void Form1::focus_to_correct(calc::Field field) {
  const HWND control = field_control(field);
  if (control == nullptr) return;
  focus_ = control;
  SetFocus(control);
  SendMessageW(control, EM_SETSEL, 0, -1);
}

// Greyed labels in the greyed caption's colour on the window's background;
// every other static keeps the system's defaults.
LRESULT Form1::colour_static(HDC dc, HWND control) const {
  const Control* entry = entry_of(control);
  if (entry == nullptr || !entry->greyed) {
    return DefWindowProcW(hwnd_, WM_CTLCOLORSTATIC,
                          reinterpret_cast<WPARAM>(dc),
                          reinterpret_cast<LPARAM>(control));
  }
  SetTextColor(dc, greyed_caption_colour());
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void Form1::remember_focus() noexcept {
  const HWND focus = GetFocus();
  if (focus != nullptr && IsChild(hwnd_, focus)) focus_ = focus;
}

}  // namespace seringue::shell::win32
