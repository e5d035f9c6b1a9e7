/*
 * Builds the Win32 control window's pieces from the layout tables. It reads the screen density,
 * makes the font, and derives one scale factor from that font's measured text height. It then
 * sizes the frame around the scaled client area and creates the buttons, labels and edits, giving
 * each the next id in turn. It also builds the context menu. ScreenWindowMetrics comes first: its
 * font and factor feed ControlWindowSize and CreateControls. Buttons are subclassed so they never
 * keep the keyboard focus.
 */
#include "ui/win32/window_controls.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/errors.h"

namespace rlwt {

namespace {

// The font height follows the screen's density, and every position and size follows the
// text height of that font; at the design density nothing changes.
double LayoutScale(int dpi, int textHeight) {
  // At the design density the factor is exactly 1, whatever the face measures. Otherwise, a
  // measured height of 16 gives 16 / 13, about 1.23.
  return dpi == layout::kDesignDpi ? 1.0 : double(textHeight) / layout::kDesignTextHeight;
}

// With a factor of 16 / 13, a width of 39 becomes 48.0 and gives 48, and a height of 17 becomes
// 20.9 and gives 21.
int Scaled(int designed, double scale) { return static_cast<int>(std::lround(designed * scale)); }

int ScreenDpi() {
  const HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return dpi;
}

HFONT WindowFont(int dpi) {
  const int pixels = ::MulDiv(layout::kDesignFontPixels, dpi, layout::kDesignDpi);
  // MulDiv rounds, so 120 dpi gives 11 * 120 / 96 = 13.75, which becomes 14. The negative height
  // asks for the character height, not the cell height.
  return ::CreateFontA(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, layout::kFontFace);
}

// The size of a text in the font, its height being the font's text height.
SIZE TextSize(HFONT font, const char* text) {
  const HDC screen = ::GetDC(nullptr);
  // The font is selected into the screen's context only for the measuring. The previous object
  // goes back before the context is released.
  const HGDIOBJ previous = ::SelectObject(screen, font);
  SIZE size{};
  ::GetTextExtentPoint32A(screen, text, static_cast<int>(::strlen(text)), &size);
  TEXTMETRICA metrics{};
  ::GetTextMetricsA(screen, &metrics);
  // The extent's height is replaced by the font's full height, so every text gets the same height
  // whatever its letters.
  size.cy = metrics.tmHeight;
  ::SelectObject(screen, previous);
  ::ReleaseDC(nullptr, screen);
  return size;
}

// Tool buttons are clicked with the mouse only: the keyboard focus stays where it was.
WNDPROC originalButtonProc = nullptr;

// The focus goes back at once to the window that had it. When nothing had the focus, the message
// is swallowed. Every other message goes to the class's own procedure.
LRESULT CALLBACK ToolButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFOCUS) {
    if (const HWND previous = reinterpret_cast<HWND>(wParam)) ::SetFocus(previous);
    return 0;
  }
  return ::CallWindowProcA(originalButtonProc, button, message, wParam, lParam);
}

}  // namespace

WindowMetrics ScreenWindowMetrics() {
  const int dpi = ScreenDpi();
  const HFONT font = WindowFont(dpi);
  // Measures "0" only for its height, which is the same for any text in this font.
  return {font, LayoutScale(dpi, TextSize(font, "0").cy)};
}

void RegisterControlWindowClass(const char* className, WNDPROC procedure) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = ::GetModuleHandleA(nullptr);
  windowClass.hIcon = ::LoadIconA(nullptr, IDI_APPLICATION);
  windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  // A class background taken from a system colour is given as the colour index plus one.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = className;
  ::RegisterClassExA(&windowClass);  // fails harmlessly when a second window registers again
}

SIZE ControlWindowSize(double scale) {
  RECT outer{0, 0, Scaled(layout::kClientArea.width, scale),
             Scaled(layout::kClientArea.height, scale)};
  ::AdjustWindowRectEx(&outer, kControlWindowStyle, FALSE, 0);
  return {outer.right - outer.left, outer.bottom - outer.top};
}

ControlHandles CreateControls(HWND window, const WindowMetrics& metrics, int firstId) {
  const HINSTANCE instance = ::GetModuleHandleA(nullptr);
  const double scale = metrics.scale;
  int id = firstId;
  // Places are designed ones, scaled here; sizes are the real ones.
  const auto create = [&](DWORD exStyle, const char* windowClass, const char* text, DWORD style,
                          int left, int top, int width, int height) {
    // Places are scaled here, but sizes arrive already in real pixels. This lets labels pass their
    // measured text size.
    const HWND control =
        ::CreateWindowExA(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style,
                          Scaled(left, scale), Scaled(top, scale), width, height, window,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
    if (!control) throw Failure("Error creating window");
    ::SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(metrics.font), FALSE);
    return control;
  };

  ControlHandles handles{};
  for (std::size_t i = 0; i < std::size(layout::kButtons); ++i) {
    const layout::ButtonPlace& place = layout::kButtons[i];
    const layout::Rect& r = place.rect;
    const HWND button = create(0, "BUTTON", place.text, BS_PUSHBUTTON, r.left, r.top,
                               Scaled(r.width, scale), Scaled(r.height, scale));
    // The replaced procedure is kept for ToolButtonProc to forward to.
    originalButtonProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ToolButtonProc)));
    handles.buttons[i] = button;
  }
  for (const layout::LabelPlace& place : layout::kLabels) {
    const SIZE size = TextSize(metrics.font, place.text);
    create(0, "STATIC", place.text, SS_LEFT | SS_NOPREFIX, place.left, place.top, size.cx, size.cy);
  }
  // Created in tab order, which is the order the dialog keys move in.
  for (std::size_t i = 0; i < std::size(layout::kEdits); ++i) {
    const layout::Rect& r = layout::kEdits[i].rect;
    // The edit is sunken, reached by Tab, and scrolls sideways past its width.
    const HWND edit = create(WS_EX_CLIENTEDGE, "EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL, r.left,
                             r.top, Scaled(r.width, scale), Scaled(r.height, scale));
    ::SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);  // no length limit of its own
    handles.edits[i] = edit;
  }
  return handles;
}

HMENU CreateContextMenu(int firstId) {
  const HMENU menu = ::CreatePopupMenu();
  if (!menu) throw Failure("Error creating window");
  int id = firstId;
  for (const layout::MenuItemPlace& place : layout::kMenuItems) {
    // On a failed append, the partly built menu is destroyed before the throw.
    if (!::AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(id++), place.text)) {
      ::DestroyMenu(menu);
      throw Failure("Error creating window");
    }
  }
  return menu;
}

RECT CentredOnScreen(const RECT& outer) {
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  // A 400-pixel window on a 1024-pixel screen gets 312. A window larger than the screen stays at 0
  // rather than going negative.
  const int left = std::max(0, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  const int top = std::max(0, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2);
  return RECT{left, top, left + width, top + height};
}

}  // namespace rlwt
