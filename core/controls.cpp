#include "core/controls.h"

namespace rlwt {

void TEdit::SetText(const Bytes& text) {
  if (text == text_) return;
  text_ = text;
  if (view_) view_->display(text_);
  if (onChange_) onChange_();
}

void TEdit::UserChanged(const Bytes& text) {
  text_ = text;  // the view already shows what was typed
  if (onChange_) onChange_();
}

void TEdit::AttachView(EditView* view) {
  view_ = view;
  if (view_) view_->display(text_);
}

void TSpeedButton::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (view_) view_->setEnabled(enabled_);
}

void TSpeedButton::Click() {
  if (enabled_ && onClick_) onClick_();
}

void TSpeedButton::AttachView(ButtonView* view) {
  view_ = view;
  if (view_) view_->setEnabled(enabled_);
}

TTimer::TTimer(EventLoopPort& loop, std::chrono::milliseconds interval,
               std::function<void()> onTimer)
    : interval_(interval), port_(loop.createTimer(interval, std::move(onTimer))) {}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  if (enabled) {
    port_->start();  // may refuse; the timer then stays disabled
  } else {
    port_->stop();
  }
  enabled_ = enabled;
}

}  // namespace rlwt
