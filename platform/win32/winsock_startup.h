#pragma once
// Windows Sockets, started once for the whole process before the first socket is made.
#include <winsock2.h>

namespace rlwt {

// Starts Winsock 2.2 on the first call; later calls do nothing. Throws SocketError when
// the system has no usable Winsock.
void EnsureWinsockStarted();

}  // namespace rlwt
