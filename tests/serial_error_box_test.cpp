// Error boxes one at a time, whatever the toolkit: what waits, in which order, and what
// overflows, with boxes whose "open" time runs the failures a test gives them.
#include "platform/serial_error_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace rlwt {
namespace {

using Texts = std::vector<Bytes>;

// While a box is open, the failures listed for its text come, one Show each.
class ScriptedErrorBox : public SerialErrorBox {
 public:
  std::map<Bytes, Texts> comingWhileOpen;
  Bytes throwsOnOpen;
  Texts opened;
  Texts overflowed;
  int deepest = 0;

 protected:
  void Open(const Bytes& title, const Bytes& message) override {
    EXPECT_EQ(title, "reelwright");
    if (message == throwsOnOpen) throw std::runtime_error("no box");
    opened.push_back(message);
    ++depth_;
    deepest = std::max(deepest, depth_);
    for (const Bytes& coming : comingWhileOpen[message]) Show("reelwright", coming);
    --depth_;
  }
  void Overflow(const Bytes& title, const Bytes& message) override {
    EXPECT_EQ(title, "reelwright");
    overflowed.push_back(message);
  }

 private:
  int depth_ = 0;
};

Texts Numbered(const char* prefix, int first, int last) {
  Texts texts;
  for (int i = first; i <= last; ++i) texts.push_back(prefix + std::to_string(i));
  return texts;
}

Texts Joined(Texts texts, const Texts& more) {
  texts.insert(texts.end(), more.begin(), more.end());
  return texts;
}

TEST(SerialErrorBox, SixteenWaitInTheOrderTheyCameAndTheRestOverflow) {
  ScriptedErrorBox box;
  box.comingWhileOpen["first"] = Numbered("w", 1, 20);
  box.Show("reelwright", "first");
  EXPECT_EQ(box.opened, Joined({"first"}, Numbered("w", 1, 16)));
  EXPECT_EQ(box.overflowed, Numbered("w", 17, 20));
  EXPECT_EQ(box.deepest, 1);
}

TEST(SerialErrorBox, FailuresWhileAWaitingBoxIsOpenQueueBehindTheOthers) {
  ScriptedErrorBox box;
  box.comingWhileOpen["first"] = Numbered("w", 1, 16);
  // Its place is free again once w1 is open; the next one finds sixteen waiting.
  box.comingWhileOpen["w1"] = {"late 1", "late 2"};
  box.Show("reelwright", "first");
  EXPECT_EQ(box.opened, Joined(Joined({"first"}, Numbered("w", 1, 16)), {"late 1"}));
  EXPECT_EQ(box.overflowed, Texts{"late 2"});
  EXPECT_EQ(box.deepest, 1);

  // Nothing stays behind: the next failure opens at once.
  box.Show("reelwright", "next");
  EXPECT_EQ(box.opened.back(), "next");
}

TEST(SerialErrorBox, ABoxThatFailsToOpenKeepsNoLaterOneWaiting) {
  ScriptedErrorBox box;
  box.throwsOnOpen = "broken";
  EXPECT_THROW(box.Show("reelwright", "broken"), std::runtime_error);
  box.Show("reelwright", "next");
  EXPECT_EQ(box.opened, Texts{"next"});
  EXPECT_TRUE(box.overflowed.empty());
}

}  // namespace
}  // namespace rlwt
