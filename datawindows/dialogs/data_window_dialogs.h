// The descriptions of the data windows' dialogs, registered once by the desktop.
#pragma once

namespace quob::datawindows {

//! Registers the start date, rename, contents, series name, spreadsheet import, "Date
//! Scheme Choice" and report data import descriptions.
void RegisterDataWindowDialogs();

}  // namespace quob::datawindows
