#pragma once
// Where the window opens: the Qt platforms to try, chosen from the environment before the
// application object exists, and a check afterwards that one of them could be used. A
// display that cannot be reached must not end in Qt's abort, so the offscreen platform is
// always tried last and coming up on it unasked means failure.
#include <QString>
#include <string>

namespace rlwt {

struct DisplayPlan {
  // For QApplication's -platform argument: names separated by ";", tried in order.
  std::string platforms;
  // No display at all: the window is invisible on the offscreen platform, on purpose.
  bool withoutDisplay = false;
  // The offscreen platform is one that was asked for, not only the last resort.
  bool offscreenWanted = false;
  // The displays tried, named for the player: "the X display ':1'".
  std::string displays;
};

// QT_QPA_PLATFORM when it is set; otherwise Wayland when WAYLAND_DISPLAY names a socket
// that answers, then X when DISPLAY is set; offscreen without either.
DisplayPlan PlanDisplay();

// Whether the application came up on a platform the plan asked for.
bool OnPlannedDisplay(const DisplayPlan& plan, const QString& platformName);

// Holds Qt's messages back while the application object comes up: they belong on the
// standard error stream only when the window can open, and the one line that says why not
// is all a player should see otherwise.
class HeldQtMessages {
 public:
  HeldQtMessages();
  // Drops what was held unless Release ran.
  ~HeldQtMessages();
  HeldQtMessages(const HeldQtMessages&) = delete;
  HeldQtMessages& operator=(const HeldQtMessages&) = delete;
  // Passes on what was held, and from now on every message as before.
  void Release();
};

}  // namespace rlwt
