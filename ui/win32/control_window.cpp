#include "ui/win32/control_window.h"

#include <windowsx.h>

#include "platform/errors.h"
#include "platform/time_locale.h"
#include "ui/win32/window_controls.h"
#include "ui/window_layout.h"

namespace rlwt {

namespace {

constexpr char kWindowClass[] = "TControlForm";
// Control ids stay clear of IDOK and IDCANCEL, which the dialog keys send.
constexpr int kFirstControlId = 100;
// After every control's id.
constexpr int kFirstMenuItemId = 200;

Bytes WindowText(HWND control) {
  Bytes text(static_cast<std::size_t>(::GetWindowTextLengthA(control)) + 1, '\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

bool IsMinimisedStart(int showCommand) {
  return showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINIMIZED ||
         showCommand == SW_SHOWMINNOACTIVE;
}

}  // namespace

ControlWindow::ControlWindow(ProgramFiles files, EndpointConfig endpoint) {
  const WindowMetrics metrics = ScreenWindowMetrics();
  font_ = metrics.font;

  RegisterControlWindowClass(kWindowClass, &WindowProc);
  const SIZE size = ControlWindowSize(metrics.scale);
  window_ = ::CreateWindowExA(0, kWindowClass, layout::kCaption, kControlWindowStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr,
                              ::GetModuleHandleA(nullptr), this);
  if (!window_) {
    ::DeleteObject(font_);
    throw Failure("Error creating window");
  }
  errorBox_.SetOwner(window_);
  clipboard_.SetOwner(window_);

  controller_ = std::make_unique<Controller>(
      ControllerEnvironment{loop_, clock_, clipboard_, errorBox_, SystemTimeLocale(),
                            std::move(files), std::move(endpoint)});
  BindControls(CreateControls(window_, metrics, kFirstControlId));
  contextMenu_ = CreateContextMenu(kFirstMenuItemId);
  for (std::size_t i = 0; i < std::size(layout::kMenuItems); ++i) {
    const int id = kFirstMenuItemId + static_cast<int>(i);
    CheckItem& component = (*controller_).*layout::kMenuItems[i].component;
    menuItems_[id] = &component;
    menuItemViews_.push_back(std::make_unique<MenuItemView>(contextMenu_, id));
    component.AttachView(menuItemViews_.back().get());
  }
}

ControlWindow::~ControlWindow() {
  controller_.reset();
  if (window_) ::DestroyWindow(window_);
  if (contextMenu_) ::DestroyMenu(contextMenu_);
  ::DeleteObject(font_);
}

void ControlWindow::BindControls(const ControlHandles& controls) {
  for (std::size_t i = 0; i < controls.buttons.size(); ++i) {
    Button& component = (*controller_).*layout::kButtons[i].component;
    buttons_[::GetDlgCtrlID(controls.buttons[i])] = &component;
    buttonViews_.push_back(std::make_unique<ButtonControlView>(controls.buttons[i]));
    component.AttachView(buttonViews_.back().get());
  }
  for (std::size_t i = 0; i < controls.edits.size(); ++i) {
    TextField& component = (*controller_).*layout::kEdits[i].component;
    EditBinding& binding = edits_[::GetDlgCtrlID(controls.edits[i])];
    binding.component = &component;
    binding.view = std::make_unique<EditControlView>(controls.edits[i]);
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
    case WM_CONTEXTMENU:
      if (OpenContextMenu(reinterpret_cast<HWND>(wParam), lParam)) return 0;
      break;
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
  if (const auto item = menuItems_.find(id); item != menuItems_.end()) {
    if (notification == 0 && !control) item->second->Toggle();
    return;
  }
  const auto edit = edits_.find(id);
  // Only the user's typing: the program's own changes reach the component directly.
  if (edit != edits_.end() && notification == EN_CHANGE && !edit->second.view->Displaying()) {
    edit->second.component->UserChanged(WindowText(control));
  }
}

// A control's own menu, or the frame's system menu, is left to it; the labels are background.
// From the keyboard (Shift+F10, the menu key) the point is -1, -1 and the menu opens at the
// client area's corner.
bool ControlWindow::OpenContextMenu(HWND target, LPARAM screenPoint) {
  if (target != window_) return false;
  POINT at{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
  if (at.x == -1 && at.y == -1) {
    at = {};
    ::ClientToScreen(window_, &at);
  } else {
    POINT inClient = at;
    ::ScreenToClient(window_, &inClient);
    RECT client{};
    ::GetClientRect(window_, &client);
    if (!::PtInRect(&client, inClient)) return false;
    // A disabled button hands its mouse input to the window, but is no background.
    const HWND child = ::ChildWindowFromPointEx(window_, inClient, CWP_SKIPINVISIBLE);
    if (buttons_.contains(::GetDlgCtrlID(child))) return false;
  }
  // The chosen item comes back as WM_COMMAND.
  ::TrackPopupMenu(contextMenu_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0,
                   window_, nullptr);
  return true;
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
