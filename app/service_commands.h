// The commands of the outside services on the menus: the Haver and FAME browsers, find in
// files and the procedure updater.
#pragma once

namespace quob::app {

//! Commands 10416, 10417, 10698 and 10699; true when the command is one of them.
bool DoServiceCommand(int command);

}  // namespace quob::app
