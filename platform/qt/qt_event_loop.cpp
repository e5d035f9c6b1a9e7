#include "platform/qt/qt_event_loop.h"

#include <QSocketNotifier>
#include <QTimer>

namespace rlwt {

namespace {

class QtTimer : public TimerPort {
 public:
  QtTimer(std::chrono::milliseconds interval, std::function<void()> onTick) {
    timer_.setInterval(interval);
    // The handler lives in the connection, which Qt keeps alive while it runs even if
    // the handler destroys this timer.
    QObject::connect(&timer_, &QTimer::timeout, [onTick = std::move(onTick)] { onTick(); });
  }
  // QTimer::start restarts a running timer; PeriodicTimer never starts one that runs.
  void Start() override { timer_.start(); }
  void Stop() override { timer_.stop(); }

 private:
  QTimer timer_;
};

class QtReadWatch : public ReadWatchPort {
 public:
  QtReadWatch(NativeSocket socket, std::function<void()> onReadable)
      : notifier_(socket, QSocketNotifier::Read) {
    // The notifier fires again while data is still waiting, so each waiting datagram
    // gets its own call.
    QObject::connect(&notifier_, &QSocketNotifier::activated,
                     [onReadable = std::move(onReadable)] { onReadable(); });
  }

 private:
  QSocketNotifier notifier_;
};

}  // namespace

std::unique_ptr<TimerPort> QtEventLoop::CreateTimer(std::chrono::milliseconds interval,
                                                    std::function<void()> onTick) {
  return std::make_unique<QtTimer>(interval, std::move(onTick));
}

std::unique_ptr<ReadWatchPort> QtEventLoop::WatchRead(NativeSocket socket,
                                                      std::function<void()> onReadable) {
  return std::make_unique<QtReadWatch>(socket, std::move(onReadable));
}

}  // namespace rlwt
