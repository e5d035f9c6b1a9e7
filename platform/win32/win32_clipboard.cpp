#include "platform/win32/win32_clipboard.h"

#include <cstring>

#include "platform/errors.h"

namespace rlwt {

namespace {

// Closes the clipboard when the scope ends.
class OpenClipboard {
 public:
  explicit OpenClipboard(HWND owner) {
    if (!::OpenClipboard(owner)) throw Failure("Cannot open clipboard");
  }
  ~OpenClipboard() { ::CloseClipboard(); }
  OpenClipboard(const OpenClipboard&) = delete;
  OpenClipboard& operator=(const OpenClipboard&) = delete;
};

}  // namespace

void Win32Clipboard::SetText(const Bytes& text) {
  const OpenClipboard clipboard(owner_);
  ::EmptyClipboard();
  // The clipboard takes the memory over; it is ours to free only when it refuses it.
  const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!memory) throw Failure("Out of memory");
  auto* bytes = static_cast<char*>(::GlobalLock(memory));
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  ::GlobalUnlock(memory);
  if (!::SetClipboardData(CF_TEXT, memory)) ::GlobalFree(memory);
}

}  // namespace rlwt
