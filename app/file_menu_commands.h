// The frame's commands that ask the shared services: "Directory..." (the folder chooser),
// "Page Setup..." (the base printer) and "Show Last Error" (the window a run read from).
#pragma once

namespace quob::framework {
class EApplication;
}

namespace quob::app {

//! Commands 10001, 10011 and 10201; true when the command is one of them.
bool DoFileMenuCommand(framework::EApplication& application, int command);

}  // namespace quob::app
