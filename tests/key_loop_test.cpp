// The record-and-stop key loop end to end over real sockets: rlwt-console stands in for the
// game, sends PREPARE, then runs the packet lines of the scripts that Reelwright wrote, as
// the game does when the bound key is pressed.
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "scripts/recording_scripts.h"
#include "tests/support/controller_fixture.h"

extern char** environ;

namespace rlwt::test {
namespace {

constexpr std::uint16_t kStandInPort = 27002;  // the fixture's own console holds 27001

class KeyLoopTest : public ControllerFixture {
 protected:
  void SetUp() override {
    endpoint.consolePort = kStandInPort;
    StartUp();
    ::mkdir(dir.file("id1").c_str(), 0755);
    controller->TestState().settings.id1Path = dir.file("id1/");
    controller->TestState().settings.keyName = "space";
    controller->TestState().settings.pathName = "demos/";
    controller->listenOnButton.Click();
  }

  // Runs rlwt-console with these commands while Reelwright handles what arrives;
  // returns what the stand-in printed.
  std::string RunStandIn(const std::vector<std::string>& commands) {
    std::vector<std::string> args = {RLWT_CONSOLE_PROGRAM, "--console-port",
                                     std::to_string(kStandInPort), "--wait", "0.3"};
    for (const std::string& command : commands) args.insert(args.end(), {"--send", command});
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t child = 0;
    EXPECT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    std::string printed;
    for (bool open = true; open;) {
      loop.PumpSockets();
      pollfd probe{out[0], POLLIN, 0};
      if (::poll(&probe, 1, 5) == 1) {
        char buffer[4096];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0) printed.append(buffer, static_cast<std::size_t>(n));
        open = n > 0;
      }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << printed;
    return printed;
  }

  // The commands a script sends to Reelwright: its "packet localhost:21000 " lines.
  std::vector<std::string> PacketCommands(const char* scriptName) {
    std::istringstream script(ReadFile(controller->Settings().id1Path + scriptName));
    const std::string prefix = "packet localhost:21000 ";
    std::vector<std::string> commands;
    for (std::string line; std::getline(script, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind(prefix, 0) == 0) commands.push_back(line.substr(prefix.size()));
    }
    return commands;
  }
};

TEST_F(KeyLoopTest, EachPressRecordsTheNextNumber) {
  std::string printed = RunStandIn({"NAME=duel", "PREPARE"});
  EXPECT_NE(printed.find("Start and stop configs prepared for duel"), std::string::npos);
  EXPECT_NE(printed.find("Starting with duel0000.qwd"), std::string::npos);

  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    EXPECT_NE(ReadFile(controller->Settings().id1Path + kRecordScriptName)
                  .find("record demos/duel" + ZeroPadded(press - 1, 4) + "\r\n"),
              std::string::npos);
    // The key starts recording: the record script's packets.
    ASSERT_EQ(PacketCommands(kRecordScriptName), (std::vector<std::string>{"INCREMENT", "START"}));
    EXPECT_EQ(RunStandIn(PacketCommands(kRecordScriptName)), "");
    EXPECT_EQ(controller->DemoCounter(), press);
    EXPECT_TRUE(controller->Recording());
    EXPECT_NE(RunStandIn({"STATUS"}).find("Recording"), std::string::npos);

    // The key again stops it: the stop script's packet.
    ASSERT_EQ(PacketCommands(kStopScriptName), std::vector<std::string>{"STOP"});
    RunStandIn(PacketCommands(kStopScriptName));
    EXPECT_FALSE(controller->Recording());
    EXPECT_NE(RunStandIn({"STATUS"}).find("-- NOT RECORDING --"), std::string::npos);
  }
  EXPECT_NE(ReadFile(controller->Settings().id1Path + kRecordScriptName)
                .find("record demos/duel0002\r\n"),
            std::string::npos);
  EXPECT_TRUE(errors.shown().empty());
}

}  // namespace
}  // namespace rlwt::test
