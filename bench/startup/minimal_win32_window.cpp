// The yardstick for seringue.exe's start-up: a bare Win32 window holding the
// same kinds and number of controls (labels, one of them bold as the
// program's title, text fields, buttons, a group box) in one font, with the
// same manifest as the program (common controls 6, dpi awareness), laid out
// by hand, with nothing of the program behind it.
#include <windows.h>

namespace {

constexpr wchar_t kClassName[] = L"MinimalWindow";

// Closing the window reaches DefWindowProcW as WM_CLOSE, whose default handling destroys the
// window. The WM_DESTROY that follows posts the quit message, without which the loop in wWinMain
// would go on waiting after the window had gone.
LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam,
                             LPARAM lparam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HFONT make_font(bool bold) {
  // A negative height asks for characters 11 units high; a positive one would be matched against
  // the whole cell, internal leading included, and give smaller text.
  return CreateFontW(-11, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                     FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
}

// The rect holds x, y, width and height, not the right and bottom edges: {16, 248, 89, 25} is a
// control 89 wide and 25 high.
void add_control(HWND parent, const wchar_t* window_class, const wchar_t* text,
                 DWORD style, DWORD ex_style, RECT rect, HFONT font) {
  const HWND control = CreateWindowExW(
      ex_style, window_class, text, WS_CHILD | WS_VISIBLE | style, rect.left,
      rect.top, rect.right, rect.bottom, parent, nullptr,
      GetModuleHandleW(nullptr), nullptr);
  // The control uses the font without owning it, so the font must outlive the control and is left
  // to wWinMain to delete.
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void add_controls(HWND window, HFONT regular, HFONT bold) {
  add_control(window, L"STATIC", L"Title", SS_CENTER, 0, {8, 8, 200, 24}, bold);
  add_control(window, L"BUTTON", L"Group", BS_GROUPBOX, 0, {8, 40, 297, 65},
              regular);
  add_control(window, L"STATIC", L"Inside the group", SS_LEFT, 0,
              {16, 56, 281, 41}, regular);
  for (int i = 0; i < 10; ++i) {
    // Three columns 100 apart and rows 24 apart: the last label, i = 9, falls at x = 16, y = 184,
    // above the text fields at y = 216.
    add_control(window, L"STATIC", L"Label", SS_LEFT, 0,
                {16 + (i % 3) * 100, 112 + (i / 3) * 24, 90, 17}, regular);
  }
  for (int i = 0; i < 4; ++i) {
    add_control(window, L"EDIT", L"0", WS_TABSTOP | ES_AUTOHSCROLL,
                WS_EX_CLIENTEDGE, {16 + i * 72, 216, 64, 21}, regular);
  }
  add_control(window, L"BUTTON", L"Calculer", WS_TABSTOP | BS_PUSHBUTTON, 0,
              {16, 248, 89, 25}, regular);
  add_control(window, L"BUTTON", L"Arrêt", WS_TABSTOP | BS_PUSHBUTTON, 0,
              {112, 248, 89, 25}, regular);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = window_proc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour stands in for a brush only as its index plus 1, which keeps index 0 distinct
  // from a null brush.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kClassName;
  if (RegisterClassExW(&window_class) == 0) return 1;

  // 328 by 320 is the outer size, caption and borders included, so the controls have less room
  // than that.
  const HWND window = CreateWindowExW(
      0, kClassName, L"minimal", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
      CW_USEDEFAULT, 328, 320, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  const HFONT regular = make_font(false);
  const HFONT bold = make_font(true);
  add_controls(window, regular, bold);
  ShowWindow(window, show_command);

  MSG message{};
  // GetMessageW gives 0 on WM_QUIT and -1 on failure; comparing with 0 ends the loop on both.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Moves the focus on Tab among the WS_TABSTOP controls. A message it has handled must not be
    // dispatched a second time.
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DeleteObject(bold);
  DeleteObject(regular);
  return static_cast<int>(message.wParam);
}
