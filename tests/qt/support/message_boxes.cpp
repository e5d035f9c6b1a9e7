#include "tests/qt/support/message_boxes.h"

#include <QAbstractButton>
#include <QApplication>

namespace rlwt::test {

MessageBoxCloser::MessageBoxCloser() {
  QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
  poll_.start(5);
}

std::vector<std::string> MessageBoxCloser::Texts() const {
  std::vector<std::string> texts;
  for (const SeenBox& box : seen_) texts.push_back(box.text);
  return texts;
}

void MessageBoxCloser::Poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box || !box->isVisible()) return;
  if (box != current_) {
    // A box that has gone takes its QPointer with it, so a new box at the same address
    // still counts as new.
    current_ = box;
    seen_.push_back({box->windowTitle().toStdString(), box->text().toStdString(), box->icon(),
                     box->standardButtons(), box->windowModality()});
  }
  if (!dismissWhen_()) return;
  if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
    ok->click();
  } else {
    box->done(0);  // a box without OK fails its test, but must not hold it up
  }
}

}  // namespace rlwt::test
