#pragma once
// The control window's layout, the same on every toolkit: designed at 96 pixels per inch
// for an 11-pixel font whose text is 13 pixels high, in pixels within the client area.
#include "core/controller.h"

namespace rlwt::layout {

inline constexpr char kCaption[] = "Reelwright";
inline constexpr char kFontFace[] = "MS Sans Serif";
inline constexpr int kDesignDpi = 96;
inline constexpr int kDesignFontPixels = 11;
inline constexpr int kDesignTextHeight = 13;

struct Rect {
  int left, top, width, height;
};

inline constexpr Rect kClientArea{0, 0, 227, 119};

struct ButtonPlace {
  Button Controller::*component;
  const char* name;
  const char* text;
  Rect rect;
};

// Labels size themselves to their text; only their places are fixed.
struct LabelPlace {
  const char* name;
  const char* text;
  int left, top;
};

struct MenuItemPlace {
  CheckItem Controller::*component;
  const char* name;
  const char* text;
};

struct EditPlace {
  TextField Controller::*component;
  const char* name;
  Rect rect;
};

inline constexpr ButtonPlace kButtons[] = {
    {&Controller::listenOnButton, "listenOnButton", "ON", {2, 4, 39, 17}},
    {&Controller::listenOffButton, "listenOffButton", "OFF", {42, 4, 39, 17}},
    {&Controller::clipButton, "clipButton", "CLIP", {82, 4, 39, 17}},
};

inline constexpr LabelPlace kLabels[] = {
    {"keyLabel", "Key", 4, 28},
    {"demoPathLabel", "Path", 4, 52},
    {"fileNameLabel", "Filename", 4, 100},
    {"id1PathLabel", "\\id1 path", 4, 76},
};

// In tab order: the file name comes before the id1 path although it is lower down.
inline constexpr EditPlace kEdits[] = {
    {&Controller::keyEdit, "keyEdit", {52, 24, 57, 21}},
    {&Controller::demoPathEdit, "demoPathEdit", {52, 48, 173, 21}},
    {&Controller::fileNameEdit, "fileNameEdit", {52, 96, 121, 21}},
    {&Controller::id1PathEdit, "id1PathEdit", {52, 72, 173, 21}},
};

// The context menu of the window's background, top to bottom.
inline constexpr MenuItemPlace kMenuItems[] = {
    {&Controller::replyToSenderItem, "replyToSenderItem", "Reply to the client's port"},
    {&Controller::listenAtStartItem, "listenAtStartItem", "Listen when started"},
    {&Controller::keepCounterItem, "keepCounterItem", "Keep the demo counter"},
};

}  // namespace rlwt::layout
