#pragma once
// The views through which the logic's components draw on Win32 controls.
#include <windows.h>

#include "platform/ports.h"

namespace rlwt {

class EditControlView : public EditView {
 public:
  explicit EditControlView(HWND edit) : edit_(edit) {}
  // The edit takes the bytes through the ANSI window functions, so reading it back gives
  // them again. Its change notification for this is not the user's typing.
  void Display(const Bytes& text) override;
  bool Displaying() const { return displaying_; }

 private:
  HWND edit_;
  bool displaying_ = false;
};

class ButtonControlView : public ButtonView {
 public:
  explicit ButtonControlView(HWND button) : button_(button) {}
  void SetEnabled(bool enabled) override { ::EnableWindow(button_, enabled); }

 private:
  HWND button_;
};

// An item of a menu that the window keeps, found by its id.
class MenuItemView : public CheckView {
 public:
  MenuItemView(HMENU menu, UINT id) : menu_(menu), id_(id) {}
  void SetChecked(bool checked) override {
    ::CheckMenuItem(menu_, id_, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
  }

 private:
  HMENU menu_;
  UINT id_;
};

}  // namespace rlwt
