// The process-wide unit table and the standard units PRINTER, SCREEN, KEYBOARD, OUTPUT,
// INPUT and PLOT.
#pragma once
#include "runtime/units/unit.h"

namespace quob::runtime {

//! The unit table (the one place every unit is found from).
UnitTable* GetUnitTable();
//! Creates the standard units with their modes and devices; SCREEN and KEYBOARD are bound
//! to no window until the windows exist.
void CreateStandardUnits();
//! Only the PRINTER unit (a program without a command language needs no other).
void CreatePrinterUnit();
//! Releases every unit of the table and empties it (tests and the end of the program).
void ReleaseAllUnits();
//! Hands every unit's buffered writes on to the system, so that a write that fails is told
//! while the run can still say so; false when any failed (each is error 1855).
bool FlushAllUnits();

UNIT* PrinterUnit();   //!< the PRINTER unit, or null before CreateStandardUnits
UNIT* ScreenUnit();    //!< the SCREEN unit
UNIT* KeyboardUnit();  //!< the KEYBOARD unit

}  // namespace quob::runtime
