// A million datagrams of random bytes and random sizes, 0 to 9000 bytes, oversized ones and
// ones from a sender that is not loopback among them, sent as fast as the machine sends.
// The program stays up, shows nothing, keeps its resident memory, and answers STATUS after.
// And thirty thousand commands that fail, on a display: one error box at a time, sixteen
// waiting, the others written out; STATUS answered meanwhile, in bounded memory.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "tests/load/live_program.h"
#include "tests/support/console_listener.h"
#include "tests/support/temp_dir.h"

namespace rlwt::test {
namespace {

constexpr int kFloodSize = 1'000'000;
constexpr int kWarmUpSize = 50'000;
constexpr std::size_t kLargestJunk = 9000;
constexpr int kOneInNotLoopback = 8;
constexpr long kGrowthAllowedKb = 1024;
constexpr int kReplyTimeoutMs = 10'000;
constexpr int kRetryMs = 100;
constexpr char kOtherAddress[] = "10.200.0.1";
constexpr int kFailingFloodSize = 30'000;
constexpr int kFailingBatch = 100;  // what the listener's receive buffer surely holds
constexpr int kCheckEvery = 5'000;
constexpr int kWaitingBoxes = 16;
constexpr long kResidentLimitKb = 60 * 1024;
constexpr int kErrorTimeoutMs = 10'000;

// A socket that sends from one local address to the listener, never waiting.
class JunkSender {
 public:
  explicit JunkSender(const char* fromAddress)
      : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, fromAddress, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(21000);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd_, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
      throw std::runtime_error(std::string("junk sender from ") + fromAddress);
    }
  }
  ~JunkSender() { ::close(fd_); }
  void Send(const char* bytes, std::size_t size) {
    if (::send(fd_, bytes, size, MSG_DONTWAIT) == static_cast<ssize_t>(size)) ++sent_;
  }
  long Sent() const { return sent_; }

 private:
  int fd_;
  long sent_ = 0;
};

// Random datagrams cut from a pool of random bytes at random places.
class Junk {
 public:
  Junk() : pool_(1 << 20, '\0') {
    for (char& byte : pool_) byte = static_cast<char>(random_());
  }
  void Send(int count, JunkSender& loopback, JunkSender& other) {
    std::uniform_int_distribution<std::size_t> size(0, kLargestJunk);
    std::uniform_int_distribution<std::size_t> start(0, pool_.size() - kLargestJunk);
    std::uniform_int_distribution<int> sender(1, kOneInNotLoopback);
    for (int i = 0; i < count; ++i) {
      (sender(random_) == 1 ? other : loopback).Send(pool_.data() + start(random_), size(random_));
    }
  }

 private:
  std::mt19937 random_{20240521};
  std::string pool_;
};

// Sends STATUS until the idle status line comes back: one sent while the socket is still
// full of junk is dropped like the junk. Replies to junk that happened to be a command go by.
bool AnswersStatus(ConsoleListener& console) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyTimeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    console.DrainPackets();
    SendCommand("STATUS");
    for (std::string packet; !(packet = console.WaitPacket(kRetryMs)).empty();) {
      if (packet.find("-- NOT RECORDING --") != std::string::npos) return true;
    }
  }
  return false;
}

TEST(Flood, AMillionJunkDatagramsLeaveTheProgramServingInTheSameMemory) {
  ASSERT_EQ(std::system((std::string("ip addr replace ") + kOtherAddress + "/24 dev lo").c_str()),
            0)
      << "the flood needs a second address on lo in its network namespace";
  TempDir dir;
  ConsoleListener console;
  LiveProgram program(dir.path());
  program.Start(WithoutQuarantine());
  JunkSender loopback("127.0.0.1");
  JunkSender other(kOtherAddress);
  Junk junk;

  // The first datagrams of every size settle the allocator and the toolkit's caches.
  junk.Send(kWarmUpSize, loopback, other);
  ASSERT_TRUE(AnswersStatus(console));
  const long before = program.Process().ResidentKb();

  const long sentBefore = loopback.Sent() + other.Sent();
  junk.Send(kFloodSize, loopback, other);
  // Every datagram left: the flood is real, and what the program missed it dropped itself.
  EXPECT_EQ(loopback.Sent() + other.Sent() - sentBefore, kFloodSize);
  EXPECT_TRUE(AnswersStatus(console)) << "no answer to STATUS after the flood";
  const long after = program.Process().ResidentKb();

  std::printf("resident memory before and after the flood: %ld kB, %ld kB\n", before, after);
  EXPECT_TRUE(program.Running());
  EXPECT_LE(after - before, kGrowthAllowedKb)
      << "resident " << before << " kB before, " << after << " kB after";
  EXPECT_EQ(program.TakeErrors(), std::vector<std::string>{});
}

TEST(Flood, ThirtyThousandFailuresOnADisplayComeOneBoxAtATimeWhileTheProgramServes) {
  VirtualDisplay display;
  TempDir dir;
  ConsoleListener console;
  LiveProgram program(dir.path());
  std::vector<std::string> environment = display.Environment();
  for (const std::string& entry : WithoutQuarantine(VirtualDisplay::kSanitizerOptions)) {
    environment.push_back(entry);
  }
  program.Start(environment);
  JunkSender loopback("127.0.0.1");
  const std::string failing =
      "\xFF\xFF\xFF\xFF"
      "ALARM-bogus";

  // The first failure's box stays open, as nobody clicks; sixteen wait behind it, and the
  // program writes each later one. Each batch is handled before the next goes, so the
  // kernel drops none and every one is accounted for.
  std::size_t written = 0;
  long mostResidentKb = 0;
  for (long nextCheck = kCheckEvery; loopback.Sent() < kFailingFloodSize;) {
    for (int i = 0; i < kFailingBatch; ++i) loopback.Send(failing.data(), failing.size());
    const long sent = loopback.Sent();
    const auto toWrite = static_cast<std::size_t>(std::max(0L, sent - 1 - kWaitingBoxes));
    for (const std::string& error : program.WaitErrors(toWrite - written, kErrorTimeoutMs)) {
      ASSERT_EQ(error, "'bogus' is not a valid time.");
      ++written;
    }
    ASSERT_EQ(written, toWrite) << "failures lost after " << sent << " datagrams";
    if (sent >= nextCheck) {
      EXPECT_TRUE(AnswersStatus(console)) << "no answer to STATUS after " << sent;
      EXPECT_EQ(program.VisibleBoxes(), 1) << "after " << sent;
      mostResidentKb = std::max(mostResidentKb, program.Process().ResidentKb());
      nextCheck += kCheckEvery;
    }
  }
  std::printf("%ld failures: %zu written, at most %ld kB resident\n", loopback.Sent(), written,
              mostResidentKb);
  EXPECT_TRUE(program.Running());
  EXPECT_LT(mostResidentKb, kResidentLimitKb);

  // Each click brings the next waiting box, until none is left.
  for (int i = 0; i < kWaitingBoxes; ++i) {
    program.Press("DISMISS");
    EXPECT_EQ(program.VisibleBoxes(), 1) << "after " << i + 1 << " clicks";
  }
  program.Press("DISMISS");
  EXPECT_EQ(program.VisibleBoxes(), 0);
  EXPECT_TRUE(AnswersStatus(console));
  EXPECT_EQ(program.TakeErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace rlwt::test
