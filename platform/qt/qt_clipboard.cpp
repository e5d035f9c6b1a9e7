/*
 * Puts text on the system clipboard, decoded for display by DisplayText.
 */
#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/qt/qt_text.h"

namespace rlwt {

void QtClipboard::SetText(const Bytes& text) {
  QGuiApplication::clipboard()->setText(DisplayText(text), QClipboard::Clipboard);
}

}  // namespace rlwt
