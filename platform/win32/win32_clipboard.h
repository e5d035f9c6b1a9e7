#pragma once
#include <windows.h>

#include "platform/ports.h"

namespace rlwt {

// The system clipboard, set to plain text (CF_TEXT): the bytes as they are.
class Win32Clipboard : public ClipboardPort {
 public:
  // The clipboard's owner; null until the window exists.
  void SetOwner(HWND owner) { owner_ = owner; }
  // Throws Failure "Cannot open clipboard" while another program holds it.
  void SetText(const Bytes& text) override;

 private:
  HWND owner_ = nullptr;
};

}  // namespace rlwt
