// Paste into the series editor: the clipboard's first available table format (DIF, the
// worksheet, text) read by the data-file readers into a grid of cells.
#pragma once
#include <string_view>
#include <vector>

#include "datawindows/editors/ts_edit_document.h"

namespace quob::datawindows {

//! The reader's format code of the first clipboard format present of application/x-dif
//! (124), application/vnd.lotus-1-2-3 (127) and text/plain (121); 0 when none is.
int ChoosePasteReader();

//! The cells of the bytes read by the reader of the format code, row by row and each row
//! left to right: a number, the missing value for any other stored cell, an absent one
//! where no cell is stored.
std::vector<TSEditDocument::PasteCell> ReadPastedCells(int code, std::string_view bytes);

//! Paste: the clipboard's table stored from the current entry on as one "Paste" step.
//! False when the clipboard is held elsewhere (with its alert) or holds no table format.
bool PasteFromClipboard(TSEditDocument& editor);

}  // namespace quob::datawindows
