#pragma once
// One run of the console: commands out, console texts in.
#include "tools/rlwt_console/console_link.h"
#include "tools/rlwt_console/console_options.h"
#include "tools/rlwt_console/console_text.h"

namespace rlwt::console {

// Sends the --send commands, or else each line of standard input, and prints every
// datagram that reaches the console port meanwhile. A wait for an answer (kAnswerWait
// after a typed line, the linger time after the last command) that passes without any
// datagram is told once on standard error. Returns once the commands are all sent (the
// input has ended) and the linger time after them has passed.
void RunConsoleSession(ConsoleLink& link, const ConsoleOptions& options, RenderStyle style);

}  // namespace rlwt::console
