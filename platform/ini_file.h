#pragma once
// Profile strings in an INI file: names matched without regard to case, values as bytes.
#include "platform/ports.h"

namespace rlwt {

inline constexpr std::size_t kProfileReadLimit = 1023;

// The value, at most 1023 bytes, or defaultValue when the file, section or key is missing.
Bytes ReadProfileString(const Bytes& fileName, const Bytes& section, const Bytes& key,
                        const Bytes& defaultValue);
// Replaces or adds the key, leaving every other line as it was. False when it cannot write.
bool WriteProfileString(const Bytes& fileName, const Bytes& section, const Bytes& key,
                        const Bytes& value);

}  // namespace rlwt
