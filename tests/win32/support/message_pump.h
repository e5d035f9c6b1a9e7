#pragma once
// Runs the thread's Windows messages, as the program's message loop would, until a
// condition holds.
#include <functional>

namespace rlwt::test {

// Dispatches messages until done() is true; false when it is still false after ten
// seconds, which only a lost message explains.
bool PumpMessagesUntil(const std::function<bool()>& done);

}  // namespace rlwt::test
