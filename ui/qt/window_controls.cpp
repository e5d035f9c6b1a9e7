#include "ui/qt/window_controls.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace rlwt {

namespace {

using namespace layout;

// The font height follows the screen's density, and every position and size follows
// the text height of that font.
class Scale {
 public:
  explicit Scale(double dpi)
      : fontPixels_(std::max(1, qRound(kDesignFontPixels * dpi / kDesignDpi))),
        textHeight_(qRound(fontPixels_ * double(kDesignTextHeight) / kDesignFontPixels)) {}
  int FontPixels() const { return fontPixels_; }
  int operator()(int designed) const {
    return qRound(designed * double(textHeight_) / kDesignTextHeight);
  }
  QRect operator()(const Rect& rect) const {
    return QRect((*this)(rect.left), (*this)(rect.top), (*this)(rect.width), (*this)(rect.height));
  }

 private:
  int fontPixels_;
  int textHeight_;
};

QFont WindowFont(int pixelSize) {
  QFont font;
  // Where the Windows face is missing, the faces of the usual font packages that come
  // closest to it in width, then any sans-serif.
  font.setFamilies(
      {kFontFace, "Microsoft Sans Serif", "Arial", "Liberation Sans", "Nimbus Sans", "Helvetica"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  return font;
}

QPushButton* NewButton(QWidget& window, const ButtonPlace& place, const Scale& scale) {
  auto* button = new QPushButton(QString::fromLatin1(place.text), &window);
  button->setObjectName(place.name);
  // Tool buttons: clicked with the mouse only, never the default button.
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoDefault(false);
  // Not handed on to the window's menu either.
  button->setContextMenuPolicy(Qt::PreventContextMenu);
  button->setGeometry(scale(place.rect));
  return button;
}

// Labels size themselves to their text.
void NewLabel(QWidget& window, const LabelPlace& place, const Scale& scale) {
  auto* label = new QLabel(QString::fromLatin1(place.text), &window);
  label->setObjectName(place.name);
  label->setTextFormat(Qt::PlainText);
  label->move(scale(place.left), scale(place.top));
  label->adjustSize();
}

QLineEdit* NewEdit(QWidget& window, const EditPlace& place, const Scale& scale) {
  auto* edit = new QLineEdit(&window);
  edit->setObjectName(place.name);
  edit->setGeometry(scale(place.rect));
  return edit;
}

// The window shows its actions as its context menu, and owns them.
QAction* NewMenuItem(QWidget& window, const MenuItemPlace& place) {
  auto* item = new QAction(QString::fromLatin1(place.text), &window);
  item->setObjectName(place.name);
  item->setCheckable(true);
  window.addAction(item);
  return item;
}

}  // namespace

ControlWidgets AddControlWidgets(QWidget& window) {
  window.setWindowTitle(kCaption);
  // A fixed single border: close and minimise, no maximise.
  window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowCloseButtonHint);
  const Scale scale(window.screen()->logicalDotsPerInchY());
  window.setFont(WindowFont(scale.FontPixels()));
  window.setFixedSize(scale(kClientArea).size());

  ControlWidgets widgets{};
  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    widgets.buttons[i] = NewButton(window, kButtons[i], scale);
  }
  for (const LabelPlace& place : kLabels) NewLabel(window, place, scale);
  for (std::size_t i = 0; i < std::size(kEdits); ++i) {
    widgets.edits[i] = NewEdit(window, kEdits[i], scale);
    if (i > 0) QWidget::setTabOrder(widgets.edits[i - 1], widgets.edits[i]);
  }
  window.setContextMenuPolicy(Qt::ActionsContextMenu);
  for (std::size_t i = 0; i < std::size(kMenuItems); ++i) {
    widgets.menuItems[i] = NewMenuItem(window, kMenuItems[i]);
  }
  return widgets;
}

void CentreOnScreen(QWidget& window) {
  const QRect area = window.screen()->geometry();
  const QSize outer = window.frameGeometry().size();
  window.move(area.left() + std::max(0, (area.width() - outer.width()) / 2),
              area.top() + std::max(0, (area.height() - outer.height()) / 2));
}

}  // namespace rlwt
