#pragma once
// Console texts written piece by piece straight into the room they are sent from, so that a
// reply needs no string of its own on the way.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/ports.h"

namespace rlwt {

// Writes into a room of fixed size. What does not fit is left out, as a PrintPacket leaves
// out the tail of a long text, but counted all the same: Length() is the whole text's.
class ConsoleTextWriter {
 public:
  ConsoleTextWriter(char* room, std::size_t roomSize)
      : begin_(room), next_(room), end_(room + roomSize) {}
  ConsoleTextWriter(const ConsoleTextWriter&) = delete;
  ConsoleTextWriter& operator=(const ConsoleTextWriter&) = delete;

  ConsoleTextWriter& operator<<(std::string_view bytes) {
    const std::size_t copied = std::min(bytes.size(), static_cast<std::size_t>(end_ - next_));
    if (copied > 0) std::memcpy(next_, bytes.data(), copied);
    next_ += copied;
    leftOut_ += bytes.size() - copied;
    return *this;
  }

  // Several pieces at once: when all of them fit, which is the usual case, the room is
  // checked once and the pieces are copied one after the other, inline, so that a piece
  // whose size is known when compiling is copied without a call.
  template <class... Pieces>
  ConsoleTextWriter& Write(const Pieces&... pieces) {
    const std::size_t size = (std::string_view(pieces).size() + ...);
    if (size <= static_cast<std::size_t>(end_ - next_)) [[likely]] {
      char* next = next_;
      ((next = Copy(next, std::string_view(pieces))), ...);
      next_ = next;
    } else {
      (*this << ... << std::string_view(pieces));
    }
    return *this;
  }

  std::size_t Length() const { return static_cast<std::size_t>(next_ - begin_) + leftOut_; }
  // The part of the text that fits in the room.
  std::string_view Written() const { return {begin_, static_cast<std::size_t>(next_ - begin_)}; }

 private:
  static char* Copy(char* to, std::string_view piece) {
    std::memcpy(to, piece.data(), piece.size());
    return to + piece.size();
  }

  char* begin_;
  char* next_;
  char* end_;
  std::size_t leftOut_ = 0;
};

// The whole text that write(ConsoleTextWriter&) writes, as a string.
template <class Write>
Bytes ComposedText(const Write& write) {
  char room[256];
  ConsoleTextWriter out(room, sizeof room);
  write(out);
  if (out.Length() <= sizeof room) return Bytes(out.Written());
  Bytes text(out.Length(), '\0');  // too long for the room: written again, whole
  ConsoleTextWriter whole(text.data(), text.size());
  write(whole);
  return text;
}

}  // namespace rlwt
