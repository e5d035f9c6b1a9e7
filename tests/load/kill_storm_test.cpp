// The program killed outright (SIGKILL) in the middle of a storm of PLUS and KEY= commands,
// a hundred times over: every time, rlwt.ini and both scripts are whole, old or new.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "tests/load/live_program.h"
#include "tests/load/whole_files.h"
#include "tests/support/console_listener.h"
#include "tests/support/temp_dir.h"

namespace rlwt::test {
namespace {

constexpr int kKills = 100;
constexpr int kStormSize = 400;  // more than the socket holds: it stays full while we wait
constexpr int kLongestKey = 200;
constexpr int kLongestStormMs = 60;

std::string RandomKey(std::mt19937& random) {
  std::uniform_int_distribution<int> length(1, kLongestKey);
  std::uniform_int_distribution<int> letter('a', 'z');
  std::string key(static_cast<std::size_t>(length(random)), 'a');
  for (char& c : key) c = static_cast<char>(letter(random));
  return key;
}

// Removes the temporary files that a kill left behind and counts them.
int RemoveLeftovers(const std::string& folder) {
  int count = 0;
  for (const std::string& name : ListDir(folder)) {
    if (name.rfind(".rlwt-", 0) != 0) continue;
    std::remove((folder + name).c_str());
    ++count;
  }
  return count;
}

TEST(KillStorm, SettingsAndScriptsAreWholeAfterEveryKill) {
  TempDir dir;
  ConsoleListener console;
  LiveProgram program(dir.path());
  std::mt19937 random(7);
  std::uniform_int_distribution<int> stormMs(0, kLongestStormMs);
  int leftovers = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    program.Start();
    for (int i = 0; i < kStormSize; ++i) SendCommand(i % 2 ? "KEY=" + RandomKey(random) : "PLUS");
    std::this_thread::sleep_for(std::chrono::milliseconds(stormMs(random)));
    program.Process().Stop(SIGKILL);

    const std::string settings = ReadFile(program.SettingsFile());
    ASSERT_TRUE(IsWholeSettings(settings)) << settings;
    if (Exists(program.RecordScript())) {
      const std::string script = ReadFile(program.RecordScript());
      ASSERT_TRUE(IsWholeRecordScript(script, kPathName)) << script;
    }
    if (Exists(program.StopScript())) {
      const std::string script = ReadFile(program.StopScript());
      ASSERT_TRUE(IsWholeStopScript(script)) << script;
    }
    EXPECT_EQ(program.TakeErrors(), std::vector<std::string>{});
    leftovers += RemoveLeftovers(program.Folder()) + RemoveLeftovers(program.Id1());
    console.DrainPackets();
  }
  // A kill between creating a temporary file and renaming it leaves that file behind:
  // harmless to the settings and the scripts, and reported here for the record.
  RecordProperty("temporary_files_left_by_kills", leftovers);
  std::printf("temporary files left behind by %d kills: %d\n", kKills, leftovers);
}

}  // namespace
}  // namespace rlwt::test
