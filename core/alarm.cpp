// The alarm and the recording heartbeat.
#include "control/messages.h"
#include "core/controller.h"

namespace rlwt {

// Times of day are compared in whole milliseconds since midnight, with no date: after
// midnight an armed alarm waits for its time on the next day.
void Controller::OnAlarmTick() {
  if (env_.clock.LocalMsSinceMidnight() <= AlarmTime) return;
  ControlSocket().SendConsoleText(AlarmBanner());
  --AlarmRepeatsLeft;  // only once the banner went out, so a failed send is tried again
  if (AlarmRepeatsLeft < 1) alarmTimer.SetEnabled(false);
}

void Controller::OnHeartbeatTick() { ExecuteCommand("STATUS"); }

}  // namespace rlwt
