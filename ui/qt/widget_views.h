#pragma once
// The views through which the logic's components draw on Qt widgets.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ports.h"

namespace rlwt {

class LineEditView : public EditView {
 public:
  explicit LineEditView(QLineEdit& edit) : edit_(edit) {}
  // Only textEdited reaches the logic, and setText does not emit it.
  void Display(const Bytes& text) override;

 private:
  QLineEdit& edit_;
};

class PushButtonView : public ButtonView {
 public:
  explicit PushButtonView(QPushButton& button) : button_(button) {}
  void SetEnabled(bool enabled) override { button_.setEnabled(enabled); }

 private:
  QPushButton& button_;
};

// The action flips its own check when the user chooses it; the component's new state, shown
// here, is the same.
class ActionCheckView : public CheckView {
 public:
  explicit ActionCheckView(QAction& action) : action_(action) {}
  void SetChecked(bool checked) override { action_.setChecked(checked); }

 private:
  QAction& action_;
};

}  // namespace rlwt
