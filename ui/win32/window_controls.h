#pragma once
// The control window's frame and controls on Win32: the font and scale for the screen's
// density, the window's size, the buttons, labels and edits at their places, and the
// background's context menu.
#include <windows.h>

#include <array>
#include <iterator>

#include "ui/window_layout.h"

namespace rlwt {

inline constexpr DWORD kControlWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The font, which the caller deletes, and the factor for every place and size.
struct WindowMetrics {
  HFONT font;
  double scale;
};
WindowMetrics ScreenWindowMetrics();

// Registers the class of a window with the control window's icon, cursor and background.
void RegisterControlWindowClass(const char* className, WNDPROC procedure);

// The outer size of a window with kControlWindowStyle and the designed client area.
SIZE ControlWindowSize(double scale);

struct ControlHandles {
  std::array<HWND, std::size(layout::kButtons)> buttons;  // in the order of kButtons
  std::array<HWND, std::size(layout::kEdits)> edits;      // in the order of kEdits
};

// The buttons, the labels and the edits, created on window in that order with the ids
// from firstId on; the edits in tab order. Throws Failure when the system refuses one.
ControlHandles CreateControls(HWND window, const WindowMetrics& metrics, int firstId);

// The context menu's items, unchecked, with the ids from firstId on in the order of
// kMenuItems; the caller destroys it. Throws Failure when the system refuses it.
HMENU CreateContextMenu(int firstId);

// The outer rectangle of the given size, centred on the screen.
RECT CentredOnScreen(const RECT& outer);

}  // namespace rlwt
