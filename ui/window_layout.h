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
  TSpeedButton TControlForm::*component;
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

struct EditPlace {
  TEdit TControlForm::*component;
  const char* name;
  Rect rect;
};

inline constexpr ButtonPlace kButtons[] = {
    {&TControlForm::start_button, "start_button", "ON", {2, 4, 39, 17}},
    {&TControlForm::stop_button, "stop_button", "OFF", {42, 4, 39, 17}},
    {&TControlForm::SpeedButton1, "SpeedButton1", "CLIP", {82, 4, 39, 17}},
};

inline constexpr LabelPlace kLabels[] = {
    {"Label1", "Key", 4, 28},
    {"Label2", "Path", 4, 52},
    {"Label3", "Filename", 4, 100},
    {"Label4", "\\id1 path", 4, 76},
};

// In tab order: the file name comes before the id1 path although it is lower down.
inline constexpr EditPlace kEdits[] = {
    {&TControlForm::key_edit, "key_edit", {52, 24, 57, 21}},
    {&TControlForm::path_edit, "path_edit", {52, 48, 173, 21}},
    {&TControlForm::filename_edit, "filename_edit", {52, 96, 121, 21}},
    {&TControlForm::quake_edit, "quake_edit", {52, 72, 173, 21}},
};

}  // namespace rlwt::layout
