// What the user does in any series list: delete, copy names, rename, Y2K, redate, find a
// value, import and export through the readers and writers.
#pragma once
#include <cstdint>

namespace quob::datawindows {

class EDataDocument;

//! "Deletion": each selected item flagged 8 (one flag record each).
void DeleteSelected(EDataDocument& list);
//! The selected names, one a line, as plain text on the clipboard; false when nothing was
//! selected or the clipboard could not be opened (alert).
bool CopyNamesOnly(EDataDocument& list);
//! "Series Rename": the rename dialog on each selected item until one is cancelled.
void RenameSelected(EDataDocument& list);
//! "Y2K Update": 1900 added to start years up to 200 of dated items.
void Y2KUpdate(EDataDocument& list);
//! "Series Redate": the start date dialog on the first selected item's calendar; every
//! selected item gets the chosen calendar.
void RedateSeries(EDataDocument& list);
//! The value find over the shown lines; the key found (that line selected), or -1 after
//! the alert "Not Found" (0 when the dialog was cancelled). The observation in obs.
std::int64_t FindValue(EDataDocument& list, double value, std::int64_t& obs);
//! "Data import" of a file of a format code into the list; false when it cannot be opened.
//! With ask, a table-shaped file first shows the spreadsheet import dialog on its cells
//! (false, nothing imported, when it is cancelled).
bool ImportFile(EDataDocument& list, const char* path, int format_code, bool ask = false);
//! Writes the selected series to a file of a format code; false when it cannot be made.
bool ExportFile(EDataDocument& list, const char* path, int format_code);
//! Import with the chooser "Import Data" over the import formats (the last one chosen
//! preselected, Excel at first); false when cancelled.
bool ImportWithChooser(EDataDocument& list);
//! Export with the chooser "Export To" over the export formats; false when cancelled.
bool ExportWithChooser(EDataDocument& list);

}  // namespace quob::datawindows
