// The series editor's tool bar "TimeSeriesEdit", its pop-up menu and Copy.
#pragma once
#include <cstddef>

#include "framework/display/event_zone.h"
#include "framework/menus/tool_button.h"

namespace quob::datawindows {

class TSEditDocument;

//! Buttons of "TimeSeriesEdit" and separators, then the end entry.
inline constexpr std::size_t kTimeSeriesEditButtons = 20;

//! Fills the tool bar table: picture (also the tip's text) and the request code it sends.
void FillTimeSeriesEditButtons(framework::menus::ToolButton (&buttons)[kTimeSeriesEditButtons]);

//! The pop-up menu at a screen point: Undo and Redo with their steps (grey without one),
//! Copy, Paste (grey without text or DIF on the clipboard), Insert, Remove and Missing Value.
//! The command chosen goes back to the window; 0 when none was.
int RunSeriesEditorMenu(TSEditDocument& editor, framework::display::ZonePoint screen);

//! The selected run (the current entry without one) as tab-delimited rows of the grid, each
//! value in the window's picture, on the clipboard.
bool CopySeriesEditorCells(const TSEditDocument& editor);

}  // namespace quob::datawindows
