#pragma once
// Deterministic stand-ins for the toolkit's clipboard and error box.
#include <string>
#include <utility>
#include <vector>

#include "platform/ports.h"

namespace rlwt::test {

class FakeClipboard : public ClipboardPort {
 public:
  void SetText(const Bytes& text) override {
    text_ = text;
    ++writes_;
  }
  const Bytes& text() const { return text_; }
  int writes() const { return writes_; }

 private:
  Bytes text_;
  int writes_ = 0;
};

struct ShownError {
  Bytes title;
  Bytes message;
};

class RecordingErrorBox : public ErrorBoxPort {
 public:
  void Show(const Bytes& title, const Bytes& message) override {
    shown_.push_back({title, message});
  }
  const std::vector<ShownError>& shown() const { return shown_; }
  std::vector<Bytes> messages() const {
    std::vector<Bytes> result;
    for (const auto& error : shown_) result.push_back(error.message);
    return result;
  }
  void clear() { shown_.clear(); }

 private:
  std::vector<ShownError> shown_;
};

// An edit or button view that remembers what it was told to draw.
class RecordingEditView : public EditView {
 public:
  void Display(const Bytes& text) override { shown = text; }
  Bytes shown;
};

}  // namespace rlwt::test
