#pragma once
// How the toolkit draws a byte string: the bytes themselves stay with the logic.
#include <QString>

#include "platform/ports.h"

namespace rlwt {

// Valid UTF-8 is drawn as UTF-8; anything else byte for byte as Latin-1, so that no byte
// is ever drawn as a replacement character.
QString DisplayText(const Bytes& text);

}  // namespace rlwt
