// The character fetch of an instruction source over a unit.
#include "runtime/units/unit_source.h"

#include "runtime/application_hooks.h"
#include "runtime/units/unit_output.h"
#include "runtime/units/window_device.h"

namespace quob::runtime {

// Fetches one character from the device at the end of the unit's alias chain and keeps that unit's
// line, position and end state current. Delivered characters pass through CharacterHook;
// end-of-input and no-input results bypass it.
int UnitSource::ReadChar() {
  UNIT* unit = ResolveUnitAlias(unit_);
  if (unit->at_end) return EndOfInput();
  bool was_at_line_start = unit->at_line_start;
  int c = unit->device->GetChar(was_at_line_start);
  GetInterpreterWindowGlobals().input_reset = false;
  if (c == kNoInputNow) return c;
  if (c == '\n') {
    PumpMessages(1);
    ++unit->line;
    unit->at_line_start = true;
    unit->position = unit->device->Tell();
  } else if (c == kEndOfInput) {
    unit->at_end = true;
    if (was_at_line_start) return EndOfInput();
    // Ends the unfinished last line; at_end makes the next call report the end.
    c = '\n';
    unit->at_line_start = true;
  } else {
    unit->at_line_start = false;
    if (c > 0) c = CharCodeOf(static_cast<unsigned char>(c));
  }
  CharacterHook(c, was_at_line_start);
  return c;
}

}  // namespace quob::runtime
