// How the formatter reaches a unit: the end of its alias chain and its device's text output.
#pragma once

namespace quob::runtime {

class UNIT;

//! The unit at the end of the alias chain (the unit itself when it is no alias).
UNIT* ResolveUnitAlias(UNIT* unit);
//! Hands text to the unit's device (TEXTOUTPUT::WriteText); false when the device fails.
//! Types: 5 a piece of output text, 4 page eject, 1 to 3 print-job controls.
bool WriteUnitText(UNIT* unit, int type, const char* text);

}  // namespace quob::runtime
