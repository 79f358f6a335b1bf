#include "shell/win32/result_box.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "shell/win32/gdi_object.h"

namespace seringue::shell::win32 {
namespace {

// The text's control id: any but IDOK's and IDCANCEL's.
constexpr int kTextId = 1000;
constexpr wchar_t kOkCaption[] = L"OK";

struct BoxContent {
  std::wstring title;
  std::wstring text;
  Font font;  // the system's message-box font
};

// A dialog with no controls: the box makes its own, sized in pixels from
// what its font measures. DWORD-aligned, as a template must be.
struct alignas(DWORD) EmptyDialogTemplate {
  DLGTEMPLATE header;
  WORD menu;
  WORD window_class;
  WORD title;
};

constexpr EmptyDialogTemplate kBoxTemplate{
    {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 0, 0, 0},
    0,
    0,
    0};

Font message_font() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  return Font(CreateFontIndirectW(&metrics.lfMessageFont));
}

std::vector<std::wstring_view> lines_of(std::wstring_view text) {
  std::vector<std::wstring_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(L"\r\n", start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::wstring_view::npos) return lines;
    start = end + 2;
  }
}

int text_width(HDC dc, std::wstring_view text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

struct Measures {
  int widest_line = 0;
  int line_count = 0;
  int line_height = 0;
  int ok_caption_width = 0;
};

Measures measure(HWND box, const BoxContent& content) {
  Measures measures;
  const HDC dc = GetDC(box);
  {
    const SelectedObject selected(dc, content.font.get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    measures.line_height = metrics.tmHeight;
    for (const std::wstring_view line : lines_of(content.text)) {
      measures.widest_line =
          std::max(measures.widest_line, text_width(dc, line));
      ++measures.line_count;
    }
    measures.ok_caption_width = text_width(dc, kOkCaption);
  }
  ReleaseDC(box, dc);
  return measures;
}

RECT work_area_of(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY),
                  &monitor);
  return monitor.rcWork;
}

// What the box's frame and title bar add to its client area.
SIZE frame_size(HWND box) {
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE)),
                     FALSE,
                     static_cast<DWORD>(GetWindowLongW(box, GWL_EXSTYLE)));
  return {frame.right - frame.left, frame.bottom - frame.top};
}

int caret_width() {
  DWORD width = 1;
  SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &width, 0);
  return static_cast<int>(width);
}

HWND create_child(HWND box, const wchar_t* window_class, const wchar_t* text,
                  DWORD style, const RECT& rect, int id, HFONT font) {
  const auto instance =
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(box, GWLP_HINSTANCE));
  const HWND child = CreateWindowExW(
      0, window_class, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style,
      rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, box,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

// Where the text and OK go, in the box's client area.
struct Layout {
  RECT text;
  RECT ok;
  SIZE client;
  bool scrolls;  // sideways: a line is wider than the screen
};

// Margins and the button in lines of the font, so the box keeps its
// proportions at every dpi. The text is as wide as its longest line and the
// caret after it; a line wider than `widest_text` scrolls rather than wrap.
Layout plan(const Measures& measures, int widest_text) {
  const int line = measures.line_height;
  const int margin = line;
  const SIZE button{std::max(measures.ok_caption_width + 2 * line, 6 * line),
                    2 * line};
  const int wanted_width = measures.widest_line + caret_width();
  const bool scrolls = wanted_width > widest_text;
  const SIZE text{scrolls ? widest_text : wanted_width,
                  measures.line_count * line +
                      (scrolls ? GetSystemMetrics(SM_CYHSCROLL) : 0)};
  const SIZE client{std::max(text.cx, button.cx) + 2 * margin,
                    3 * margin + text.cy + button.cy};
  const POINT ok{(client.cx - button.cx) / 2, 2 * margin + text.cy};
  return {{margin, margin, margin + text.cx, margin + text.cy},
          {ok.x, ok.y, ok.x + button.cx, ok.y + button.cy},
          client,
          scrolls};
}

// Multi-line without ES_WANTRETURN: Enter in the text still presses OK.
void lay_out(HWND box, const BoxContent& content) {
  const Measures measures = measure(box, content);
  const RECT work = work_area_of(GetWindow(box, GW_OWNER));
  const SIZE frame = frame_size(box);
  const Layout layout = plan(
      measures, (work.right - work.left) - frame.cx - 2 * measures.line_height);

  const HWND text = create_child(box, L"EDIT", content.text.c_str(),
                                 ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL |
                                     (layout.scrolls ? WS_HSCROLL : 0),
                                 layout.text, kTextId, content.font.get());
  SendMessageW(text, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  const HWND ok = create_child(box, L"BUTTON", kOkCaption, BS_DEFPUSHBUTTON,
                               layout.ok, IDOK, content.font.get());

  SetWindowTextW(box, content.title.c_str());
  const SIZE size{layout.client.cx + frame.cx, layout.client.cy + frame.cy};
  SetWindowPos(box, nullptr, (work.left + work.right - size.cx) / 2,
               (work.top + work.bottom - size.cy) / 2, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetFocus(ok);
}

void copy_to_clipboard(HWND owner, const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return;
  if (void* locked = GlobalLock(memory)) {
    std::memcpy(locked, text.c_str(), bytes);
    GlobalUnlock(memory);
    if (OpenClipboard(owner)) {
      EmptyClipboard();
      // The clipboard owns the memory once it took it.
      if (SetClipboardData(CF_UNICODETEXT, memory) != nullptr) memory = nullptr;
      CloseClipboard();
    }
  }
  if (memory != nullptr) GlobalFree(memory);
}

bool is_copy_keystroke(const MSG& message) {
  return message.message == WM_KEYDOWN &&
         (message.wParam == 'C' || message.wParam == VK_INSERT) &&
         GetKeyState(VK_CONTROL) < 0;
}

bool has_selection(HWND text) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(text, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  return start != end;
}

// The text of the box open on this thread, for its copy filter.
thread_local const std::wstring* shown_text = nullptr;

// The box's modal loop hands each message to this filter first: Ctrl+C (or
// Ctrl+Insert) copies the whole text, unless the nurse selected part of it
// in the result box's text, which then copies the selection itself.
LRESULT CALLBACK copy_filter(int code, WPARAM wparam, LPARAM lparam) {
  const MSG& message = *reinterpret_cast<const MSG*>(lparam);
  if (code == MSGF_DIALOGBOX && shown_text != nullptr &&
      is_copy_keystroke(message)) {
    const HWND box = GetAncestor(message.hwnd, GA_ROOT);
    const HWND text = GetDlgItem(box, kTextId);
    if (!(text != nullptr && message.hwnd == text && has_selection(text))) {
      copy_to_clipboard(box, *shown_text);
      return TRUE;
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// While a box shows `text`.
class CopyKeyFilter {
 public:
  explicit CopyKeyFilter(const std::wstring& text)
      : hook_(SetWindowsHookExW(WH_MSGFILTER, copy_filter, nullptr,
                                GetCurrentThreadId())),
        previous_text_(std::exchange(shown_text, &text)) {}
  CopyKeyFilter(const CopyKeyFilter&) = delete;
  CopyKeyFilter& operator=(const CopyKeyFilter&) = delete;
  ~CopyKeyFilter() {
    shown_text = previous_text_;
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
  }

 private:
  HHOOK hook_;
  const std::wstring* previous_text_;
};

INT_PTR CALLBACK box_procedure(HWND box, UINT message, WPARAM wparam,
                               LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      lay_out(box, *reinterpret_cast<const BoxContent*>(lparam));
      return FALSE;  // the focus is on OK already
    case WM_COMMAND:
      // OK, Enter, Esc and the close button: the box has nothing to cancel.
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
        EndDialog(box, IDOK);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void show_result_box(HWND owner, std::wstring_view title,
                     std::wstring_view text) {
  const BoxContent content{std::wstring(title), std::wstring(text),
                           message_font()};
  const CopyKeyFilter filter(content.text);
  const auto instance =
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
  DialogBoxIndirectParamW(instance, &kBoxTemplate.header, owner, box_procedure,
                          reinterpret_cast<LPARAM>(&content));
}

void show_error_report(HWND owner, std::wstring_view title,
                       std::wstring_view text) {
  const std::wstring shown(text);
  const CopyKeyFilter filter(shown);
  MessageBoxW(owner, shown.c_str(), std::wstring(title).c_str(),
              MB_OK | MB_ICONERROR);
}

}  // namespace seringue::shell::win32
