// The command line of both editions: what each list of arguments asks for, and the texts.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace rlwt {
namespace {

using Action = CommandLine::Action;

// refused holds the first argument that was not accepted. It is also empty when that argument is
// itself empty, so action is what tells a refusal apart.
struct LineCase {
  std::string name;
  std::vector<Bytes> arguments;
  Action action;
  bool listenAtStart;
  Bytes refused;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class ParseLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ParseLine, GivesTheActionAndTheListener) {
  const LineCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.arguments);
  EXPECT_EQ(line.action, c.action);
  EXPECT_EQ(line.listenAtStart, c.listenAtStart);
  EXPECT_EQ(line.refused, c.refused);
}

// Only exact, case-sensitive long options are accepted, with no short forms and no =values. --help
// wins over --version in either order. Any refused argument beats both and is named. --on stays
// set beside --version.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseLine,
    ::testing::Values(
        LineCase{"Nothing", {}, Action::kRun, false, ""},
        LineCase{"On", {"--on"}, Action::kRun, true, ""},
        LineCase{"OnTwice", {"--on", "--on"}, Action::kRun, true, ""},
        LineCase{"Help", {"--help"}, Action::kHelp, false, ""},
        LineCase{"Version", {"--version"}, Action::kVersion, false, ""},
        LineCase{"HelpBeforeVersion", {"--version", "--help"}, Action::kHelp, false, ""},
        LineCase{"OnWithVersion", {"--on", "--version"}, Action::kVersion, true, ""},
        LineCase{"UnknownOption", {"--off"}, Action::kRefuse, false, "--off"},
        LineCase{"ShortHelpIsNoOption", {"-h"}, Action::kRefuse, false, "-h"},
        LineCase{"OptionWithValue", {"--on=yes"}, Action::kRefuse, false, "--on=yes"},
        LineCase{"CaseMatters", {"--ON"}, Action::kRefuse, false, "--ON"},
        LineCase{"PlainWord", {"duel"}, Action::kRefuse, false, "duel"},
        LineCase{"Empty", {""}, Action::kRefuse, false, ""},
        LineCase{"FirstRefusedIsNamed", {"--help", "one", "two"}, Action::kRefuse, false, "one"},
        LineCase{"QtOptionsAreRefused",
                 {"-platform", "offscreen"},
                 Action::kRefuse,
                 false,
                 "-platform"}),
    [](const auto& testCase) { return testCase.param.name; });

// The expected text is the program name, a space, then the version.
TEST(CommandLineTexts, VersionNamesTheProgram) {
  EXPECT_EQ(VersionText("2.0.1"), "reelwright 2.0.1");
}

TEST(CommandLineTexts, HelpNamesEveryOptionAndTheSettingsFile) {
  // The path contains a blank, to show it is printed as given.
  const Bytes help = HelpText("/home/a b/.config/reelwright/rlwt.ini");
  for (const char* option : {"--on", "--help", "--version"}) {
    EXPECT_NE(help.find(option), Bytes::npos) << option;
  }
  // The settings file line must be the last line of the help.
  EXPECT_TRUE(help.ends_with("\nSettings file: /home/a b/.config/reelwright/rlwt.ini")) << help;
}

TEST(CommandLineTexts, RefusalIsOneLineNamingTheArgument) {
  EXPECT_EQ(RefusalText("--off"),
            "reelwright: unknown argument '--off' (reelwright --help lists the options)");
  // The tab, the newline and the DEL byte each become '?', so the refusal stays on one line.
  EXPECT_EQ(RefusalText("\ttwo\nlines\x7f"),
            "reelwright: unknown argument '?two?lines?' (reelwright --help lists the options)");
}

// Only --help looks for the settings file, since finding it may make a folder.
TEST(AnswerBeforeRunning, AnswersHelpVersionAndRefusalsAndLetsARunGoOn) {
  // lookups is how many times the settings-path callback may run. It is 0 for everything except
  // --help.
  const struct {
    std::vector<Bytes> arguments;
    std::optional<Bytes> text;
    int status;
    int lookups;
  } cases[] = {
      {{"--on"}, std::nullopt, 0, 0},
      {{"--version"}, "reelwright 9.8.7", 0, 0},
      {{"--bogus"},
       "reelwright: unknown argument '--bogus' (reelwright --help lists the options)",
       2,
       0},
  };
  for (const auto& c : cases) {
    int lookups = 0;
    // Each case counts its own calls to the callback.
    const auto answer = AnswerBeforeRunning(ParseCommandLine(c.arguments), "9.8.7", [&] {
      ++lookups;
      return Bytes("/home/p/.config/reelwright/rlwt.ini");
    });
    // A plain run gets no answer, so the program goes on to start.
    ASSERT_EQ(answer.has_value(), c.text.has_value()) << c.arguments[0];
    if (answer) {
      EXPECT_EQ(answer->text, *c.text);
      EXPECT_EQ(answer->status, c.status);
    }
    EXPECT_EQ(lookups, c.lookups) << c.arguments[0];
  }
  int lookups = 0;
  const auto help = AnswerBeforeRunning(ParseCommandLine({"--help"}), "9.8.7", [&] {
    ++lookups;
    return Bytes("/home/p/.config/reelwright/rlwt.ini");
  });
  ASSERT_TRUE(help.has_value());
  EXPECT_EQ(help->status, 0);
  EXPECT_NE(help->text.find("/home/p/.config/reelwright/rlwt.ini"), Bytes::npos);
  // --help looks up the path exactly once and prints it.
  EXPECT_EQ(lookups, 1);
}

}  // namespace
}  // namespace rlwt
