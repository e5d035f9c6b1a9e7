// The real control window: its layout, the user's typing and clicks reaching the logic,
// the bytes the program puts in the edits, the background's menu, and closing.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <iterator>

#include "control/messages.h"
#include "platform/ini_file.h"
#include "platform/qt/qt_text.h"
#include "platform/udp_socket.h"
#include "tests/qt/support/window_fixture.h"
#include "tests/support/loopback.h"
#include "ui/window_layout.h"

namespace rlwt {
namespace {

using Texts = std::vector<std::string>;
// Upper bound in milliseconds for QTest::qWaitFor while datagrams travel through the socket and
// the event loop.
constexpr int kPatienceMs = 10'000;

class ControlWindowTest : public test::WindowFixture {
 protected:
  void SetUp() override {
    StartUp();
    console.DrainTexts();  // ReadyMessage
  }
  // Uses a real mouse event, so the click reaches the logic through the button's own signal, as a
  // user's would.
  void Click(const char* button) { QTest::mouseClick(&Child<QPushButton>(button), Qt::LeftButton); }
};

TEST_F(ControlWindowTest, LayoutAt96PixelsPerInch) {
  // Every rectangle below is in pixels at 96 dpi. At any other density the test stops here rather
  // than failing on every control.
  ASSERT_EQ(window->screen()->logicalDotsPerInchY(), 96.0)
      << "the layout checked is the one at 96 dpi";
  EXPECT_EQ(window->windowTitle(), "Reelwright");
  EXPECT_EQ(window->size(), QSize(227, 119));
  // Minimum equals maximum, so the window cannot be resized.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags.testFlags(Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(window->font().pixelSize(), 11);
  const QRect screen = window->screen()->geometry();
  // frameGeometry includes the title bar, so it is the whole frame that is centred on the screen.
  EXPECT_EQ(window->frameGeometry().center(), screen.center());

  const struct {
    const char* name;
    const char* kind;
    const char* text;
    QRect rect;  // labels: only the position, they take the size of their text
  } controls[] = {
      {"listenOnButton", "QPushButton", "ON", {2, 4, 39, 17}},
      {"listenOffButton", "QPushButton", "OFF", {42, 4, 39, 17}},
      {"clipButton", "QPushButton", "CLIP", {82, 4, 39, 17}},
      {"keyLabel", "QLabel", "Key", {4, 28, 0, 0}},
      {"demoPathLabel", "QLabel", "Path", {4, 52, 0, 0}},
      {"fileNameLabel", "QLabel", "Filename", {4, 100, 0, 0}},
      {"id1PathLabel", "QLabel", "\\id1 path", {4, 76, 0, 0}},
      {"keyEdit", "QLineEdit", "", {52, 24, 57, 21}},
      {"demoPathEdit", "QLineEdit", "", {52, 48, 173, 21}},
      {"fileNameEdit", "QLineEdit", "", {52, 96, 121, 21}},
      {"id1PathEdit", "QLineEdit", "", {52, 72, 173, 21}},
  };
  for (const auto& control : controls) {
    SCOPED_TRACE(control.name);
    const QWidget& widget = Child<QWidget>(control.name);
    EXPECT_STREQ(widget.metaObject()->className(), control.kind);
    EXPECT_EQ(widget.property("text").toString(), control.text);
    EXPECT_EQ(widget.pos(), control.rect.topLeft());
    // Labels have zero width and height here, so their rectangle is empty and their size is
    // checked against their size hint.
    if (control.rect.isEmpty()) {
      EXPECT_EQ(widget.size(), widget.sizeHint());
    } else {
      EXPECT_EQ(widget.size(), control.rect.size());
    }
  }
  // No widget exists beyond the eleven listed.
  EXPECT_EQ(window->findChildren<QWidget*>().size(), std::size(controls));

  const struct {
    const char* name;
    bool enabled;
  } buttons[] = {{"listenOnButton", true}, {"listenOffButton", false}, {"clipButton", true}};
  for (const auto& button : buttons) {
    EXPECT_EQ(Child<QPushButton>(button.name).isEnabled(), button.enabled) << button.name;
    // NoFocus buttons take no keyboard focus when clicked, so typing focus stays in the edit.
    EXPECT_EQ(Child<QPushButton>(button.name).focusPolicy(), Qt::NoFocus) << button.name;
  }
}

TEST_F(ControlWindowTest, FocusStartsAtTheKeyAndTabRunsInTabOrder) {
  window->activateWindow();
  // Focus is read only after the window is active, since an inactive window has no focus widget.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  EXPECT_EQ(QApplication::focusWidget(), &Child<QLineEdit>("keyEdit"));
  // Tab runs keyEdit, demoPathEdit, fileNameEdit, id1PathEdit and wraps back. This differs from
  // screen order, where id1PathEdit (y 72) is above fileNameEdit (y 96).
  for (const char* next : {"demoPathEdit", "fileNameEdit", "id1PathEdit", "keyEdit"}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &Child<QLineEdit>(next)) << next;
  }
}

struct TypingCase {
  const char* edit;
  TextField Controller::*component;
  Bytes RecordingSettings::*setting;
  const char* iniKey;  // nothing: the setting is never saved
  QString typed;
  Texts eachChange;  // typing gives UTF-8
};

class Typing : public ControlWindowTest, public ::testing::WithParamInterface<TypingCase> {
 protected:
  // One key press per character; QTest::keyClicks knows only ASCII. Qt's codes for the
  // Latin-1 keys are their capital letters.
  static void Type(QLineEdit& edit, const QString& text) {
    for (const QChar character : text) {
      // The key code comes from the upper-case character, so 'a' is sent as Key_A with the text
      // "a".
      QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key(character.toUpper().unicode()),
                          QString(character), Qt::NoModifier);
    }
  }
};

TEST_P(Typing, EachKeystrokeRunsTheChangeHandlerOnce) {
  const TypingCase& c = GetParam();
  Controller& controller = Logic();
  TextField& component = controller.*c.component;
  Texts seen;
  // The copied handler is still called after recording, so the program's own reaction to each
  // keystroke still runs.
  const std::function<void()> handler = component.ChangeHandler();
  component.SetOnChange([&] {
    seen.push_back(component.Text());
    handler();
  });
  Type(Child<QLineEdit>(c.edit), c.typed);
  // One entry per keystroke proves the handler ran once each. Two keys typed give two texts, the
  // second as UTF-8 bytes.
  EXPECT_EQ(seen, c.eachChange);
  EXPECT_EQ(controller.Settings().*c.setting, c.eachChange.back());
  // Edits with an ini key save each change. The file name edit never creates the file.
  if (c.iniKey) {
    EXPECT_EQ(ReadProfileString(SettingsFile(), "Settings", c.iniKey, "<missing>"),
              c.eachChange.back());
  } else {
    EXPECT_FALSE(test::Exists(SettingsFile()));
  }
  EXPECT_TRUE(boxes.Seen().empty());
}

INSTANTIATE_TEST_SUITE_P(Edits, Typing,
                         ::testing::Values(TypingCase{"keyEdit",
                                                      &Controller::keyEdit,
                                                      &RecordingSettings::keyName,
                                                      "KeyName",
                                                      QString::fromUtf8("m\xC3\xA9"),
                                                      {"m", "m\xC3\xA9"}},
                                           TypingCase{"demoPathEdit",
                                                      &Controller::demoPathEdit,
                                                      &RecordingSettings::pathName,
                                                      "PathName",
                                                      "abc",
                                                      {"a", "ab", "abc"}},
                                           TypingCase{"fileNameEdit",
                                                      &Controller::fileNameEdit,
                                                      &RecordingSettings::fileName,
                                                      nullptr,
                                                      "abc",
                                                      {"a", "ab", "abc"}},
                                           TypingCase{"id1PathEdit",
                                                      &Controller::id1PathEdit,
                                                      &RecordingSettings::id1Path,
                                                      "ID1Path",
                                                      "id/",
                                                      {"i", "id", "id/"}}),
                         [](const ::testing::TestParamInfo<TypingCase>& test) {
                           // Each instance is named after its edit, which is a valid gtest name.
                           return std::string(test.param.edit);
                         });

TEST_F(ControlWindowTest, BytesSetByTheProgramComeBackUnchanged) {
  Bytes everyByte;
  // Every byte value from 1 to 255, once each, 255 bytes in all.
  for (int byte = 1; byte <= 255; ++byte) everyByte += static_cast<char>(byte);
  for (const Bytes& bytes :
       {Bytes("d\xE9mos/"), Bytes(255, '\xFF'), Bytes("caf\xC3\xA9/"), everyByte}) {
    Logic().demoPathEdit.SetText(bytes);
    EXPECT_EQ(Logic().demoPathEdit.Text(), bytes);
    EXPECT_EQ(Logic().Settings().pathName, bytes);
    // The component and the settings keep the exact bytes, while the QLineEdit shows DisplayText
    // of them, so high bytes and invalid UTF-8 survive the trip through Qt.
    EXPECT_EQ(Child<QLineEdit>("demoPathEdit").text(), DisplayText(bytes));
  }
}

TEST_F(ControlWindowTest, ClipPutsThePacketPrefixOnTheClipboardAndSendsNothing) {
  // Seeded with other text, so the check shows that CLIP replaced it.
  QGuiApplication::clipboard()->setText("left by another program");
  Click("clipButton");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), kPacketPrefix);
  EXPECT_TRUE(console.DrainTexts().empty());
}

TEST_F(ControlWindowTest, OnAndOffSwitchTheListenerAndTheButtons) {
  // Starts with OFF while closed and repeats ON while open. A click on the disabled button changes
  // nothing.
  const struct {
    const char* click;
    bool open;  // and so: OFF enabled, ON disabled
  } steps[] = {{"listenOffButton", false},
               {"listenOnButton", true},
               {"listenOnButton", true},
               {"listenOffButton", false},
               {"listenOnButton", true}};
  for (const auto& step : steps) {
    Click(step.click);
    EXPECT_EQ(Logic().Endpoint().IsOpen(), step.open) << step.click;
    EXPECT_EQ(Child<QPushButton>("listenOnButton").isEnabled(), !step.open) << step.click;
    EXPECT_EQ(Child<QPushButton>("listenOffButton").isEnabled(), step.open) << step.click;
  }
  EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(ControlWindowTest, ACommandReachesTheFormAndItsEditThroughTheEventLoop) {
  Click("listenOnButton");
  test::SendCommand("KEY=mouse3");
  // ASSERT stops before the replies are read if the key never arrives in time.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Logic().Settings().keyName == "mouse3"; }, kPatienceMs));
  EXPECT_EQ(console.DrainTexts(), Texts{KeyMessage("mouse3")});
  EXPECT_EQ(Child<QLineEdit>("keyEdit").text(), "mouse3");
}

// More datagrams than one read notification takes, all waiting at once, one of them a
// command that fails: every one is answered in order of arrival, past the failure's box.
TEST_F(ControlWindowTest, ABurstIsAnsweredInOrderOfArrivalPastAFailingCommand) {
  Click("listenOnButton");
  Texts expected;
  for (int i = 0; i < 100; ++i) {
    // The bad alarm sits between k49 and k50. It raises a box but adds no reply, since expected
    // holds only the hundred key messages.
    if (i == 50) test::SendCommand("ALARM-25:00");
    const std::string key = "k" + std::to_string(i);
    test::SendCommand("KEY=" + key);
    expected.push_back(KeyMessage(key));
  }
  // k99 is sent last, so once it has been applied every earlier datagram has been handled.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Logic().Settings().keyName == "k99"; }, kPatienceMs));
  EXPECT_EQ(console.DrainTexts(), expected);
  EXPECT_EQ(boxes.Texts(), Texts{"'25:00' is not a valid time."});
}

TEST_F(ControlWindowTest, OnWhileAnotherSocketHoldsThePortShowsTheErrorAndStaysOn) {
  UdpSocket holder;
  // Another socket on the default listen port makes ON's bind fail with EADDRINUSE.
  holder.Bind(EndpointConfig{}.listenPort);
  Click("listenOnButton");
  EXPECT_EQ(boxes.Texts(), Texts{ErrorBoxText(SocketErrorMessage(EADDRINUSE, "Binding Socket"))});
  EXPECT_EQ(boxes.Seen().front().title, "reelwright");
  // The failed ON leaves ON enabled and OFF disabled.
  EXPECT_TRUE(Child<QPushButton>("listenOnButton").isEnabled());
  EXPECT_FALSE(Child<QPushButton>("listenOffButton").isEnabled());
}

struct SeenItem {
  std::string name;
  std::string text;
  bool checked;
  // Defaulted equality lets whole vectors of items be compared with one EXPECT_EQ.
  bool operator==(const SeenItem&) const = default;
};

std::vector<SeenItem> ItemsOf(const QMenu& menu) {
  std::vector<SeenItem> items;
  // Records the object name, text and check state of each action, in menu order.
  for (const QAction* action : menu.actions()) {
    items.push_back(
        {action->objectName().toStdString(), action->text().toStdString(), action->isChecked()});
  }
  return items;
}

// The background's menu is the window's, and a label is part of the background; the edits
// keep their own edit menu, and the buttons, enabled or not, have none.
TEST_F(ControlWindowTest, ARightClickOnTheBackgroundOpensTheMenuOfTheThreeItems) {
  // Expected in this order and all unchecked, as no item has been chosen in this run.
  const std::vector<SeenItem> ours = {{"replyToSenderItem", "Reply to the client's port", false},
                                      {"listenAtStartItem", "Listen when started", false},
                                      {"keepCounterItem", "Keep the demo counter", false}};
  enum Opens { kNothing, kOurs, kTheEditMenu };
  const struct {
    const char* where;  // nothing: a bare spot of the background
    Opens opens;
  } clicks[] = {{nullptr, kOurs},
                {"keyLabel", kOurs},
                {"listenOffButton", kNothing},
                {"clipButton", kNothing},
                {"listenOnButton", kNothing},
                {"keyEdit", kTheEditMenu},
                {"id1PathEdit", kTheEditMenu}};
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.where ? click.where : "background");
    const QPoint at =
        click.where ? Child<QWidget>(click.where).geometry().center() : QPoint(150, 12);
    std::vector<SeenItem> seen;
    const bool opened = RightClick(at, [&](QMenu& menu) { seen = ItemsOf(menu); });
    EXPECT_EQ(opened, click.opens != kNothing);
    if (click.opens == kOurs) {
      EXPECT_EQ(seen, ours);
    } else if (click.opens == kTheEditMenu) {
      // Checks whether any seen item matches. The edit menu must hold a Copy entry and none of our
      // items.
      const auto holds = [&](auto matches) { return std::ranges::any_of(seen, matches); };
      EXPECT_TRUE(holds([](const SeenItem& item) { return item.text.starts_with("&Copy"); }));
      for (const SeenItem& our : ours) {
        EXPECT_FALSE(holds([&](const SeenItem& item) { return item.name == our.name; }));
      }
    }
  }
  // Only menus were opened and no item was chosen, so no file is written and the size stays fixed.
  EXPECT_FALSE(test::Exists(SettingsFile()));
  EXPECT_EQ(window->size(), QSize(227, 119));
}

struct MenuItemCase {
  const char* name;
  CheckItem Controller::*component;
  const char* fileWhenOn;   // starting from no file
  const char* fileWhenOff;  // then
};
void PrintTo(const MenuItemCase& c, std::ostream* out) { *out << c.name; }

class MenuItems : public ControlWindowTest, public ::testing::WithParamInterface<MenuItemCase> {
 protected:
  // The user's choice of the item in the background's menu.
  void Choose(const char* name) {
    // The click happens inside the callback while the menu is open, at the centre of the item's
    // rectangle. A failed ASSERT there leaves only the callback.
    const bool opened = RightClick(QPoint(150, 12), [&](QMenu& menu) {
      QAction& item = Child<QAction>(name);
      ASSERT_TRUE(menu.actions().contains(&item));
      QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(&item).center());
    });
    ASSERT_TRUE(opened);
  }
  void Restart() {
    // The old window is destroyed before StartUp builds a new one from the file written so far.
    window.reset();
    StartUp();
  }
  // The other items, untouched, stay unchecked.
  void ExpectChecked(bool checked) {
    // Each item is checked both in its QAction and in the logic's CheckItem, so the two cannot
    // disagree.
    for (const layout::MenuItemPlace& place : layout::kMenuItems) {
      const bool expected = place.name == std::string(GetParam().name) && checked;
      EXPECT_EQ(Child<QAction>(place.name).isChecked(), expected) << place.name;
      EXPECT_EQ((Logic().*place.component).Checked(), expected) << place.name;
    }
  }
};

TEST_P(MenuItems, ChoosingAnItemFlipsItWritesItsKeyAndARestartShowsIt) {
  const MenuItemCase& c = GetParam();
  // On, off, on: the item ends checked, so the first restart must show it. One more choice turns
  // it off for the second restart.
  for (const bool on : {true, false, true}) {
    Choose(c.name);
    ExpectChecked(on);
    // The file holds only the touched key, written on each choice. Off writes a value instead of
    // removing the key.
    EXPECT_EQ(test::ReadFile(SettingsFile()), on ? c.fileWhenOn : c.fileWhenOff);
  }
  Restart();
  ExpectChecked(true);
  Choose(c.name);
  Restart();
  ExpectChecked(false);
  EXPECT_TRUE(boxes.Seen().empty());
}

INSTANTIATE_TEST_SUITE_P(
    BackgroundMenu, MenuItems,
    ::testing::Values(
        MenuItemCase{"replyToSenderItem", &Controller::replyToSenderItem,
                     "[Settings]\r\nConsolePort=sender\r\n", "[Settings]\r\nConsolePort=27001\r\n"},
        MenuItemCase{"listenAtStartItem", &Controller::listenAtStartItem,
                     "[Settings]\r\nListenAtStart=1\r\n", "[Settings]\r\nListenAtStart=0\r\n"},
        // Turned on, the counter and the file name are kept from then on.
        MenuItemCase{"keepCounterItem", &Controller::keepCounterItem,
                     "[Settings]\r\nKeepCounter=1\r\nDemoCounter=0\r\nFileName=\r\n",
                     "[Settings]\r\nKeepCounter=0\r\nDemoCounter=0\r\nFileName=\r\n"}),
    [](const ::testing::TestParamInfo<MenuItemCase>& test) {
      return std::string(test.param.name);
    });

TEST_F(ControlWindowTest, ClosingSendsTheShutdownMessage) {
  Click("listenOnButton");
  // close() succeeds once the shutdown message is sent.
  EXPECT_TRUE(window->close());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(console.DrainTexts(), Texts{ShutdownMessage()});
}

// No ON click here: the shutdown text is sent on close whether or not the listener is open.
TEST_F(ControlWindowTest, ACloseThatCannotSendLeavesTheWindowOpen) {
  {
    test::LoopbackDown down;
    // With the loopback down the send fails, close() returns false, and the window stays open
    // showing the socket error.
    EXPECT_FALSE(window->close());
  }
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(boxes.Texts(), Texts{ErrorBoxText(SocketErrorMessage(ENETUNREACH, "sending"))});
  // With the loopback back, a second close succeeds and the shutdown text arrives exactly once.
  EXPECT_TRUE(window->close());
  EXPECT_EQ(console.DrainTexts(), Texts{ShutdownMessage()});
}

}  // namespace
}  // namespace rlwt
