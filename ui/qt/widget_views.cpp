/*
 * Shows the component's bytes in the line edit, converted through DisplayText.
 */
#include "ui/qt/widget_views.h"

#include "platform/qt/qt_text.h"

namespace rlwt {

void LineEditView::Display(const Bytes& text) { edit_.setText(DisplayText(text)); }

}  // namespace rlwt
