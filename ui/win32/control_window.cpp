#include "ui/win32/control_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/errors.h"
#include "platform/time_locale.h"
#include "ui/window_layout.h"

namespace rlwt {

namespace {

constexpr char kWindowClass[] = "TControlForm";
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// Control ids stay clear of IDOK and IDCANCEL, which the dialog keys send.
constexpr int kFirstControlId = 100;

// The font height follows the screen's density, and every position and size follows the
// text height of that font; at the design density nothing changes.
double LayoutScale(int dpi, int textHeight) {
  return dpi == layout::kDesignDpi ? 1.0 : double(textHeight) / layout::kDesignTextHeight;
}

int Scaled(int designed, double scale) { return static_cast<int>(std::lround(designed * scale)); }

int ScreenDpi() {
  const HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return dpi;
}

HFONT WindowFont(int dpi) {
  const int pixels = ::MulDiv(layout::kDesignFontPixels, dpi, layout::kDesignDpi);
  return ::CreateFontA(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, layout::kFontFace);
}

// The size of a text in the font, its height being the font's text height.
SIZE TextSize(HFONT font, const char* text) {
  const HDC screen = ::GetDC(nullptr);
  const HGDIOBJ previous = ::SelectObject(screen, font);
  SIZE size{};
  ::GetTextExtentPoint32A(screen, text, static_cast<int>(::strlen(text)), &size);
  TEXTMETRICA metrics{};
  ::GetTextMetricsA(screen, &metrics);
  size.cy = metrics.tmHeight;
  ::SelectObject(screen, previous);
  ::ReleaseDC(nullptr, screen);
  return size;
}

// Tool buttons are clicked with the mouse only: the keyboard focus stays where it was.
WNDPROC originalButtonProc = nullptr;

LRESULT CALLBACK ToolButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFOCUS) {
    if (const HWND previous = reinterpret_cast<HWND>(wParam)) ::SetFocus(previous);
    return 0;
  }
  return ::CallWindowProcA(originalButtonProc, button, message, wParam, lParam);
}

Bytes WindowText(HWND control) {
  Bytes text(static_cast<std::size_t>(::GetWindowTextLengthA(control)) + 1, '\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

void RegisterWindowClass(WNDPROC procedure) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = ::GetModuleHandleA(nullptr);
  windowClass.hIcon = ::LoadIconA(nullptr, IDI_APPLICATION);
  windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  ::RegisterClassExA(&windowClass);  // fails harmlessly when a second window registers again
}

// The outer rectangle of the given size, centred on the screen.
RECT CentredOnScreen(const RECT& outer) {
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  const int left = std::max(0, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  const int top = std::max(0, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2);
  return RECT{left, top, left + width, top + height};
}

bool IsMinimisedStart(int showCommand) {
  return showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINIMIZED ||
         showCommand == SW_SHOWMINNOACTIVE;
}

}  // namespace

ControlWindow::ControlWindow(ProgramFiles files, EndpointConfig endpoint) {
  const int dpi = ScreenDpi();
  font_ = WindowFont(dpi);
  const double scale = LayoutScale(dpi, TextSize(font_, "0").cy);

  RegisterWindowClass(&WindowProc);
  RECT outer{0, 0, Scaled(layout::kClientArea.width, scale),
             Scaled(layout::kClientArea.height, scale)};
  ::AdjustWindowRectEx(&outer, kWindowStyle, FALSE, 0);
  window_ = ::CreateWindowExA(0, kWindowClass, layout::kCaption, kWindowStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                              nullptr, nullptr, ::GetModuleHandleA(nullptr), this);
  if (!window_) {
    ::DeleteObject(font_);
    throw Failure("Error creating window");
  }
  errorBox_.SetOwner(window_);
  clipboard_.SetOwner(window_);

  controller_ = std::make_unique<Controller>(
      ControllerEnvironment{loop_, clock_, clipboard_, errorBox_, SystemTimeLocale(),
                            std::move(files), std::move(endpoint)});
  CreateControls(scale);
}

ControlWindow::~ControlWindow() {
  controller_.reset();
  if (window_) ::DestroyWindow(window_);
  ::DeleteObject(font_);
}

void ControlWindow::CreateControls(double scale) {
  const HINSTANCE instance = ::GetModuleHandleA(nullptr);
  int id = kFirstControlId;
  // Places are designed ones, scaled here; sizes are the real ones.
  const auto create = [&](DWORD exStyle, const char* windowClass, const char* text, DWORD style,
                          int left, int top, int width, int height) {
    const HWND control =
        ::CreateWindowExA(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style,
                          Scaled(left, scale), Scaled(top, scale), width, height, window_,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (!control) throw Failure("Error creating window");
    ::SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
  };

  for (const layout::ButtonPlace& place : layout::kButtons) {
    const layout::Rect& r = place.rect;
    const HWND button = create(0, "BUTTON", place.text, BS_PUSHBUTTON, r.left, r.top,
                               Scaled(r.width, scale), Scaled(r.height, scale));
    originalButtonProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ToolButtonProc)));
    Button& component = (*controller_).*place.component;
    buttons_[id++] = &component;
    buttonViews_.push_back(std::make_unique<ButtonControlView>(button));
    component.AttachView(buttonViews_.back().get());
  }
  for (const layout::LabelPlace& place : layout::kLabels) {
    const SIZE size = TextSize(font_, place.text);
    create(0, "STATIC", place.text, SS_LEFT | SS_NOPREFIX, place.left, place.top, size.cx, size.cy);
    ++id;
  }
  // Created in tab order, which is the order the dialog keys move in.
  for (const layout::EditPlace& place : layout::kEdits) {
    const layout::Rect& r = place.rect;
    const HWND edit = create(WS_EX_CLIENTEDGE, "EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL, r.left,
                             r.top, Scaled(r.width, scale), Scaled(r.height, scale));
    ::SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);  // no length limit of its own
    TextField& component = (*controller_).*place.component;
    EditBinding& binding = edits_[id++];
    binding.component = &component;
    binding.view = std::make_unique<EditControlView>(edit);
    component.AttachView(binding.view.get());
  }
}

LRESULT CALLBACK ControlWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    ::SetWindowLongPtrA(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* self = reinterpret_cast<ControlWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self && self->window_ == window) return self->HandleMessage(message, wParam, lParam);
  return ::DefWindowProcA(window, message, wParam, lParam);
}

LRESULT ControlWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!controller_) return ::DefWindowProcA(window_, message, wParam, lParam);
  switch (message) {
    case WM_COMMAND:
      HandleCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_CLOSE:
      // When ShutdownMessage cannot be sent the window stays open; a later close tries again.
      if (controller_->Close()) ::DestroyWindow(window_);
      return 0;
    case WM_ENDSESSION:
      // Logoff or shutdown, after every program agreed to WM_QUERYENDSESSION (the default
      // answer, yes): the user's close, while the process still may run.
      if (wParam && controller_->Close()) ::DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      window_ = nullptr;
      ::PostQuitMessage(0);
      return 0;
    case WM_SYSCOMMAND:
      // A program started minimised is shown for the first time when it is restored.
      if ((wParam & 0xFFF0) == SC_RESTORE && !controller_->Shown()) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        ::GetWindowPlacement(window_, &placement);
        // Minimised, the window's own rectangle is the icon's: centre the restored one.
        placement.rcNormalPosition = CentredOnScreen(placement.rcNormalPosition);
        ::SetWindowPlacement(window_, &placement);
        controller_->Show();
      }
      break;
    case WM_ACTIVATE:
      if (HIWORD(wParam) == 0) {  // not while minimised
        Activate(LOWORD(wParam) != WA_INACTIVE);
        return 0;
      }
      break;
    default:
      break;
  }
  return ::DefWindowProcA(window_, message, wParam, lParam);
}

void ControlWindow::HandleCommand(int id, int notification, HWND control) {
  if (const auto button = buttons_.find(id); button != buttons_.end()) {
    if (notification == BN_CLICKED) button->second->Click();
    return;
  }
  const auto edit = edits_.find(id);
  // Only the user's typing: the program's own changes reach the component directly.
  if (edit != edits_.end() && notification == EN_CHANGE && !edit->second.view->Displaying()) {
    edit->second.component->UserChanged(WindowText(control));
  }
}

// The focus goes back to the control that had it; the first time, to the first edit.
void ControlWindow::Activate(bool active) {
  if (!active) {
    const HWND focus = ::GetFocus();
    if (focus && ::IsChild(window_, focus)) focused_ = focus;
    return;
  }
  const HWND target =
      focused_ && ::IsWindow(focused_) ? focused_ : ::GetNextDlgTabItem(window_, nullptr, FALSE);
  if (target) ::SetFocus(target);
}

void ControlWindow::ShowFirstTime() {
  RECT outer{};
  ::GetWindowRect(window_, &outer);
  const RECT place = CentredOnScreen(outer);
  ::SetWindowPos(window_, nullptr, place.left, place.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  controller_->Show();
}

void ControlWindow::ShowAtStart(int showCommand) {
  if (IsMinimisedStart(showCommand)) {
    ::ShowWindow(window_, showCommand);
    return;
  }
  ShowFirstTime();
  ::ShowWindow(window_, SW_SHOWNORMAL);
  ::UpdateWindow(window_);
}

}  // namespace rlwt
