// MED: REAL arrays shown in matrix windows, to look at, edit or pick from. The windows are
// made on the user-interface thread; a modal one keeps the program paused until it closes.
// A run without windows (batch) opens none, warns and never pauses.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "datawindows/editors/matrix_spread.h"

namespace quob::app {

//! Shows a matrix window (the desktop's; it owns the window from then on). Called on the
//! user-interface thread.
using MatrixWindowHost = std::function<void(std::unique_ptr<datawindows::MatrixSpread> window, const std::string& title)>;
//! Installs the host (none: MED opens no window and warns, as in a batch run).
void SetMatrixWindowHost(MatrixWindowHost host);

//! The handler of MED.
void InstrMED();
//! Gives MED its handler.
void InstallMatrixEditInstruction();

}  // namespace quob::app
