#pragma once
// The window's components as the logic sees them: they keep their own state (an edit's
// bytes, a button's enabled flag, a menu item's check, a timer's enabled flag) and only show it
// through a view, so the rules below hold the same on every toolkit.
#include <chrono>
#include <functional>
#include <memory>

#include "platform/ports.h"

namespace rlwt {

// A single-line edit. Its text is bytes: whatever the program puts in comes back unchanged.
class TextField {
 public:
  const Bytes& Text() const { return text_; }
  // From the program: the change handler runs once, and only when the bytes differ.
  void SetText(const Bytes& text);
  // From the user's typing: every change runs the change handler.
  void UserChanged(const Bytes& text);

  void AttachView(EditView* view);
  void SetOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }
  const std::function<void()>& ChangeHandler() const { return onChange_; }

 private:
  Bytes text_;
  EditView* view_ = nullptr;
  std::function<void()> onChange_;
};

// A push button: an enabled button runs its click handler once per click.
class Button {
 public:
  explicit Button(bool enabled) : enabled_(enabled) {}
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  void Click();

  void AttachView(ButtonView* view);
  void SetOnClick(std::function<void()> handler) { onClick_ = std::move(handler); }

 private:
  bool enabled_;
  ButtonView* view_ = nullptr;
  std::function<void()> onClick_;
};

// A checkable menu item: the user's choice flips it and runs its toggle handler; the
// program's setting of it only shows it.
class CheckItem {
 public:
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  void Toggle();

  void AttachView(CheckView* view);
  void SetOnToggle(std::function<void()> handler) { onToggle_ = std::move(handler); }

 private:
  bool checked_ = false;
  CheckView* view_ = nullptr;
  std::function<void()> onToggle_;
};

// A periodic timer. Enabling an enabled timer leaves its running period alone;
// disabling a disabled one does nothing.
class PeriodicTimer {
 public:
  PeriodicTimer(EventLoopPort& loop, std::chrono::milliseconds interval,
                std::function<void()> onTimer);
  bool Enabled() const { return enabled_; }
  std::chrono::milliseconds Interval() const { return interval_; }
  void SetEnabled(bool enabled);

 private:
  std::chrono::milliseconds interval_;
  std::unique_ptr<TimerPort> port_;
  bool enabled_ = false;
};

}  // namespace rlwt
