#pragma once
// The control window's widgets on Qt: the caption, the font and the fixed size, the
// buttons, labels and edits at their places, scaled to the screen's density, and the items
// of the background's context menu.
#include <QWidget>
#include <array>

#include "ui/window_layout.h"

class QAction;
class QLineEdit;
class QPushButton;

namespace rlwt {

struct ControlWidgets {
  std::array<QPushButton*, std::size(layout::kButtons)> buttons;  // in the order of kButtons
  std::array<QLineEdit*, std::size(layout::kEdits)> edits;        // in the order of kEdits
  std::array<QAction*, std::size(layout::kMenuItems)> menuItems;  // in the order of kMenuItems
};

// Lays the widgets out on window, which they become children of; the edits in tab order.
// A right click on the background or a label opens the menu of checkable items; the edits
// keep their own menu, and the buttons have none.
ControlWidgets AddControlWidgets(QWidget& window);

// Moves the window, frame included, to the middle of its screen.
void CentreOnScreen(QWidget& window);

}  // namespace rlwt
