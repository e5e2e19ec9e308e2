// The PRINTER unit's output turned into the base printer's documents, pages and lines.
#pragma once
#include <string_view>

namespace quob::framework::printing {

class ApplPrinter;

//! One text request of the unit: 1 opens a document (text: its name), 2 closes it, 3 starts
//! a page, 4 ejects, 5 prints lines (LF, FF or CR end a line; CR LF is one end). A text of
//! any length prints whole.
bool PrinterUnitText(ApplPrinter& printer, int type, std::string_view text);
//! Makes the PRINTER unit's device print on the base printer.
void InstallPrinterUnit();

}  // namespace quob::framework::printing
