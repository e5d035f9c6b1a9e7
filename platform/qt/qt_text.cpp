#include "platform/qt/qt_text.h"

#include <QByteArrayView>
#include <QStringDecoder>

namespace rlwt {

QString DisplayText(const Bytes& text) {
  const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
  // Stateless: a sequence cut off at the end counts as invalid.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString decoded = utf8(bytes);
  if (utf8.hasError()) return QString::fromLatin1(bytes);
  return decoded;
}

}  // namespace rlwt
