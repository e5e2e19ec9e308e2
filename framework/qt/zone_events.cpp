/*
 * Translates Qt's key, mouse and scroll bar values into the codes the display zones use, and
 * carries a model's scroll bar state back onto a Qt bar. Both key directions search one shared
 * table, so a new key needs a single entry. The functions keep no state between calls; the only
 * object changed is the scroll bar passed in.
 */
#include "framework/qt/zone_events.h"

#include <QAbstractSlider>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdint>
#include <utility>

#include "framework/display/scroll_object.h"

namespace quob::framework::qt {
namespace {

// Order matters for the way back: Return and Enter share a zone code, and QtKeyOf takes the first
// match, so that code gives Key_Return.
constexpr std::pair<int, int> kKeys[] = {
    {Qt::Key_PageUp, display::kKeyPrior}, {Qt::Key_PageDown, display::kKeyNext}, {Qt::Key_End, display::kKeyEnd},
    {Qt::Key_Home, display::kKeyHome},    {Qt::Key_Left, display::kKeyLeft},     {Qt::Key_Up, display::kKeyUp},
    {Qt::Key_Right, display::kKeyRight},  {Qt::Key_Down, display::kKeyDown},     {Qt::Key_Return, display::kKeyReturn},
    {Qt::Key_Enter, display::kKeyReturn}, {Qt::Key_Escape, display::kKeyEscape}, {Qt::Key_Space, display::kKeySpace}};

}  // namespace

int NavigationKeyOf(int qt_key) {
  for (auto [k, code] : kKeys)
    if (k == qt_key) return code;
  return 0;
}

int QtKeyOf(int zone_key) {
  for (auto [k, code] : kKeys)
    if (code == zone_key) return k;
  return 0;
}

display::ZonePoint ZonePointOf(const QMouseEvent* event) {
  // The event's position is fractional and relative to the receiving widget; toPoint rounds it to
  // the nearest pixel.
  const QPoint p = event->position().toPoint();
  return {p.x(), p.y()};
}

int MouseKeysOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  // Shift and Ctrl held without a button give 4 | 8 = 12. Other buttons and modifiers add nothing.
  int keys = 0;
  if (buttons & Qt::LeftButton) keys |= display::kLeftButtonKey;
  if (modifiers & Qt::ShiftModifier) keys |= 4;
  if (modifiers & Qt::ControlModifier) keys |= 8;
  return keys;
}

int ScrollCodeOf(int slider_action) {
  switch (slider_action) {
    case QAbstractSlider::SliderSingleStepSub: return display::kLineUp;
    case QAbstractSlider::SliderSingleStepAdd: return display::kLineDown;
    case QAbstractSlider::SliderPageStepSub: return display::kPageUp;
    case QAbstractSlider::SliderPageStepAdd: return display::kPageDown;
    case QAbstractSlider::SliderMove: return display::kThumbTrack;
    case QAbstractSlider::SliderToMinimum: return display::kTop;
    case QAbstractSlider::SliderToMaximum: return display::kBottom;
    default: return -1;
  }
}

void ShowScrollBarInfo(QScrollBar& bar, const display::ScrollBarInfo& info, bool follow_enabled) {
  // The range is set with the bar's signals on: the scroll area shows or hides a bar when
  // its range changes, so a long list or table has its bar from the start.
  if (!info.enabled) {
    bar.setRange(0, 0);
    if (follow_enabled) bar.setEnabled(false);
    return;
  }
  // Clamps before narrowing, because a 64-bit position beyond the int range would otherwise turn
  // into an unrelated number.
  const auto clip = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
  if (follow_enabled) bar.setEnabled(true);
  // Content 0 to 99 with a page of 10 gives 0 to 90, as value 90 already shows the last item.
  // Content 0 to 5 with that page would give -4, so the minimum is used and the range is empty.
  bar.setRange(clip(info.minimum), clip(std::max(info.minimum, info.maximum - info.page + 1)));
  const QSignalBlocker block(&bar);  // the position is the model's: no scroll is started here
  bar.setPageStep(clip(std::max<std::int64_t>(info.page, 1)));
  bar.setSingleStep(1);
  // Must follow setRange, since Qt bounds the value to the range in force.
  bar.setValue(clip(info.value));
}

}  // namespace quob::framework::qt
