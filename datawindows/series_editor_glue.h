// Between a series list and the series editor windows: the editor opens through a hook
// (the editors live beside the lists), and an edited series comes back into its list.
#pragma once
#include <cstdint>

#include "runtime/calendar/calendar.h"

namespace quob::datawindows {

class EDataDocument;

//! Opens an editor on item key of the list (-1: a new series); read_only for the value
//! find, observation: where its cursor goes (0: the first). False when none was opened.
using SeriesEditorOpener = bool (*)(EDataDocument& list, std::int64_t key, bool read_only, std::int64_t observation);
void SetSeriesEditorOpener(SeriesEditorOpener opener);

//! Double click or Enter on line i: an editor on its item.
bool OpenItem(EDataDocument& list, std::int64_t line);
//! Request 9: an editor for a new series, unless the list is read-only.
bool NewSeries(EDataDocument& list);
//! The value find with the editor: the dialog asks for a value; the line found is selected
//! and a read-only editor opened at the observation. False when cancelled or not found.
bool FindValueCommand(EDataDocument& list);

//! Saves an editor's series into its list ("Series Edit"): for a new series (key -1) the
//! rename dialog asks for name and comments (Cancel: false, nothing stored); the calendar
//! becomes the editor's moved to its first entry (0-based first_entry), the values entries
//! first_entry..last_entry of values.
bool SaveEditedSeries(EDataDocument& list, std::int64_t key, const runtime::ECalendar& calendar,
                      std::int64_t first_entry, std::int64_t last_entry, const double* values);

}  // namespace quob::datawindows
