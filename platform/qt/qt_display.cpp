/*
 * Chooses Qt's platforms from the environment before the application exists, and holds Qt's log
 * messages back while it starts. PlanDisplay builds the platform list, always ending with
 * offscreen, and OnPlannedDisplay afterwards tells whether the platform Qt came up on was asked
 * for. HeldQtMessages makes HoldMessage Qt's handler, keeping messages in heldMessages and the
 * previous handler in passOn. Release replays them in order through passOn; the destructor instead
 * restores the handler and drops them.
 */
#include "platform/qt/qt_display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QMessageLogContext>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace rlwt {

namespace {

constexpr char kOffscreen[] = "offscreen";

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Whether a Wayland compositor listens where WAYLAND_DISPLAY says: an absolute socket name,
// or one in XDG_RUNTIME_DIR.
bool WaylandAnswers(const std::string& display) {
  const std::string runtime = Environment("XDG_RUNTIME_DIR");
  // The caller passes a non-empty name; a relative one can only be found in XDG_RUNTIME_DIR.
  if (display.front() != '/' && runtime.empty()) return false;
  const std::string path = display.front() == '/' ? display : runtime + "/" + display;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path and its terminating zero must fit in sun_path, or the display counts as silent.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answers = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return answers;
}

bool ListsOffscreen(const std::string& platforms) {
  std::size_t start = 0;
  for (;;) {
    // For "xcb;offscreen:size=9" the pieces are "xcb" and "offscreen:size=9", and the second
    // matches; the last piece runs to the end because find gives npos.
    const std::size_t end = platforms.find(';', start);
    const std::string name = platforms.substr(start, end - start);
    // A platform name may carry options after ":".
    if (name.substr(0, name.find(':')) == kOffscreen) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

void Name(std::string& displays, const std::string& display) {
  displays += (displays.empty() ? "" : " or ") + display;
}

struct HeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};
std::vector<HeldMessage> heldMessages;
QtMessageHandler passOn = nullptr;

void PassOnHeld() {
  for (const HeldMessage& message : heldMessages) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
    passOn(message.type, context, message.text);
  }
  heldMessages.clear();
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // Qt aborts after a fatal message: it and what came before are the only explanation left.
  if (type == QtFatalMsg) {
    PassOnHeld();
    passOn(type, context, text);
    return;
  }
  // The category is copied, since the context is only lent for this call.
  heldMessages.push_back({type, context.category ? context.category : "", text});
}

}  // namespace

DisplayPlan PlanDisplay() {
  DisplayPlan plan;
  const std::string chosen = Environment("QT_QPA_PLATFORM");
  const std::string wayland = Environment("WAYLAND_DISPLAY");
  const std::string x = Environment("DISPLAY");
  if (!chosen.empty()) {
    plan.offscreenWanted = ListsOffscreen(chosen);
    // Offscreen is appended when not asked for, so Qt falls back to it instead of aborting.
    plan.platforms = plan.offscreenWanted ? chosen : chosen + ";" + kOffscreen;
    Name(plan.displays, "the Qt platform '" + chosen + "'");
    if (!x.empty()) Name(plan.displays, "the X display '" + x + "'");
    return plan;
  }
  // Both flags are true only when neither WAYLAND_DISPLAY nor DISPLAY is set.
  plan.withoutDisplay = plan.offscreenWanted = wayland.empty() && x.empty();
  if (!wayland.empty()) {
    // A silent Wayland socket is left out of the platforms but still named for the player.
    if (WaylandAnswers(wayland)) plan.platforms += "wayland;";
    Name(plan.displays, "the Wayland display '" + wayland + "'");
  }
  if (!x.empty()) {
    plan.platforms += "xcb;";
    Name(plan.displays, "the X display '" + x + "'");
  }
  plan.platforms += kOffscreen;
  return plan;
}

bool OnPlannedDisplay(const DisplayPlan& plan, const QString& platformName) {
  return platformName != kOffscreen || plan.offscreenWanted;
}

HeldQtMessages::HeldQtMessages() { passOn = qInstallMessageHandler(&HoldMessage); }

HeldQtMessages::~HeldQtMessages() {
  if (passOn) qInstallMessageHandler(passOn);
  heldMessages.clear();
}

void HeldQtMessages::Release() {
  qInstallMessageHandler(passOn);
  PassOnHeld();
  // Cleared so that the destructor does not install the handler again.
  passOn = nullptr;
}

}  // namespace rlwt
