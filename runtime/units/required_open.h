// Opening a unit that an instruction cannot do without.
#pragma once

namespace quob::runtime {

class UNIT;

//! Opens the unit as UNIT::Open(open_mode, file_type) does; a file that does not open is
//! error 1803 with its name, which then replaces the unit layer's warning of the same text.
void OpenUnitOrFail(UNIT* unit, int open_mode, int file_type);

}  // namespace quob::runtime
