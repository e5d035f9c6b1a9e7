/*
 * Each control keeps its own state and copies it to an optional view it does not own. Setting the
 * state updates the view, and attaching a view shows the current state at once, so a view can be
 * attached before or after the state is set.
 */
#include "core/controls.h"

namespace rlwt {

void TextField::SetText(const Bytes& text) {
  // Equal bytes return before the view or the handler is touched, so setting "abc" twice runs the
  // change handler once.
  if (text == text_) return;
  text_ = text;
  if (view_) view_->Display(text_);
  if (onChange_) onChange_();
}

void TextField::UserChanged(const Bytes& text) {
  text_ = text;  // the view already shows what was typed
  if (onChange_) onChange_();
}

void TextField::AttachView(EditView* view) {
  view_ = view;
  if (view_) view_->Display(text_);
}

void Button::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (view_) view_->SetEnabled(enabled_);
}

void Button::Click() {
  if (enabled_ && onClick_) onClick_();
}

void Button::AttachView(ButtonView* view) {
  view_ = view;
  if (view_) view_->SetEnabled(enabled_);
}

void CheckItem::SetChecked(bool checked) {
  checked_ = checked;
  if (view_) view_->SetChecked(checked_);
}

void CheckItem::Toggle() {
  // The flag flips before the handler runs, so Checked() inside the handler already reads the new
  // value.
  SetChecked(!checked_);
  if (onToggle_) onToggle_();
}

void CheckItem::AttachView(CheckView* view) {
  view_ = view;
  if (view_) view_->SetChecked(checked_);
}

PeriodicTimer::PeriodicTimer(EventLoopPort& loop, std::chrono::milliseconds interval,
                             std::function<void()> onTimer)
    : interval_(interval), port_(loop.CreateTimer(interval, std::move(onTimer))) {}

void PeriodicTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  if (enabled) {
    port_->Start();  // may refuse; the timer then stays disabled
  } else {
    port_->Stop();
  }
  enabled_ = enabled;
}

}  // namespace rlwt
