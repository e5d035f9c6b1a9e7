#pragma once
// The control window's widgets on Qt: the caption, the font and the fixed size, and the
// buttons, labels and edits at their places, scaled to the screen's density.
#include <QWidget>
#include <array>

#include "ui/window_layout.h"

class QLineEdit;
class QPushButton;

namespace rlwt {

struct ControlWidgets {
  std::array<QPushButton*, std::size(layout::kButtons)> buttons;  // in the order of kButtons
  std::array<QLineEdit*, std::size(layout::kEdits)> edits;        // in the order of kEdits
};

// Lays the widgets out on window, which they become children of; the edits in tab order.
ControlWidgets AddControlWidgets(QWidget& window);

// Moves the window, frame included, to the middle of its screen.
void CentreOnScreen(QWidget& window);

}  // namespace rlwt
