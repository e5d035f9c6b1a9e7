// The user's time settings on POSIX: those of the locale that the environment names, as the
// C library describes it.
#include "platform/time_locale.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/time_locale_printer.h"

namespace rlwt {
namespace {

// Sets one locale variable for the test's length, the others unset.
class LocaleEnvironment {
 public:
  LocaleEnvironment(const char* variable, const char* value) {
    for (const char* name : kVariables) {
      const char* old = getenv(name);
      saved_.push_back(old ? std::optional<std::string>(old) : std::nullopt);
      unsetenv(name);
    }
    setenv(variable, value, 1);
  }
  ~LocaleEnvironment() {
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      if (saved_[i]) {
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
  }

 private:
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_TIME", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

bool LocaleInstalled(const char* name) {
  const locale_t locale = newlocale(LC_TIME_MASK, name, nullptr);
  if (locale == nullptr) return false;
  freelocale(locale);
  return true;
}

TEST(SystemTimeLocale, FollowsTheLocaleTheEnvironmentNames) {
  struct Case {
    const char* variable;
    const char* locale;
    TimeLocale expected;
  };
  const Case cases[] = {
      {"LC_TIME", "C", {}},
      {"LC_TIME", "en_US.UTF-8", {.twelveHour = true}},  // "%r", "%I:%M:%S %p"
      {"LC_ALL", "fi_FI.UTF-8", {.separator = "."}},     // "%H.%M.%S"
      {"LANG", "de_DE.UTF-8", {}},                       // "%T", no designators
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.locale);
    if (!LocaleInstalled(c.locale)) {
      ADD_FAILURE() << "locale " << c.locale << " is not installed: add it to /etc/locale.gen "
                    << "and run locale-gen";
      continue;
    }
    const LocaleEnvironment environment(c.variable, c.locale);
    EXPECT_EQ(SystemTimeLocale(), c.expected);
  }
}

}  // namespace
}  // namespace rlwt
