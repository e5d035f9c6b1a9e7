#pragma once
#include "platform/ports.h"

namespace rlwt {

// The system clipboard, set to plain text.
class QtClipboard : public ClipboardPort {
 public:
  void SetText(const Bytes& text) override;
};

}  // namespace rlwt
