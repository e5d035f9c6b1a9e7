#pragma once
// Message boxes are modal and would wait for a user. While a MessageBoxCloser lives, every
// box that opens is noted and then dismissed with its OK button, as a user would.
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace rlwt::test {

struct SeenBox {
  std::string title;
  std::string text;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  Qt::WindowModality modality;
};

class MessageBoxCloser {
 public:
  MessageBoxCloser();
  // Keeps each box open until dismissWhen gives true; it is asked while the box's own
  // event loop runs.
  void DismissWhen(std::function<bool()> dismissWhen) { dismissWhen_ = std::move(dismissWhen); }

  const std::vector<SeenBox>& Seen() const { return seen_; }
  std::vector<std::string> Texts() const;
  void Clear() { seen_.clear(); }

 private:
  void Poll();

  QTimer poll_;
  QPointer<QMessageBox> current_;
  std::function<bool()> dismissWhen_ = [] { return true; };
  std::vector<SeenBox> seen_;
};

}  // namespace rlwt::test
