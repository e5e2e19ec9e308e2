// A document of rows and columns that exports itself through the table writers, copies
// itself to the clipboard in eight formats at once (or as a TeX table), and prints in
// columns that fit the page.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/document.h"

namespace quob::runtime {
class UNIT;
}

namespace quob::framework::printing {
class ApplPrinter;
}

namespace quob::framework::exporting {

//! How a column or cell is laid out: the format record that travels to the writer.
struct ExportCellFormat {
  int width = 10;     //!< in characters
  int decimals = 0;
  int justify = 1;    //!< 0 left, 1 right, 2 centred, 5 decimal
};

enum CellKind { kCellText = 0, kCellNumber = 1, kCellInteger = 2, kCellEmpty = 3 };

inline constexpr int kWriterTeX = 130;

//! The chooser of the export file: the title, the types offered and the one offered first;
//! false when cancelled, else the chosen path and type.
using ExportChooser = std::function<bool(const std::string& title, int& code, std::string& path)>;
//! The "Selection Only?" question: true for Yes.
using SelectionQuestion = std::function<bool(const std::string& text)>;
void SetExportChooser(ExportChooser chooser);
void SetSelectionQuestion(SelectionQuestion question);

class EExportDocument : public virtual EDocument {
 public:
  // The export interface; a window describes its table through these.
  virtual std::string ExportTitle() { return Title(); }
  virtual std::string Subtitle() { return {}; }
  //! The text of one printed cell; false at the end of the row.
  virtual bool PrintCell(std::int64_t, std::int64_t, std::string&, ExportCellFormat&) { return false; }
  //! Width of a text at the print font size, by the base printer.
  virtual double MeasureText(const std::string& text);
  virtual std::string PrintFontFace() { return "Helvetica"; }
  virtual int PrintFontSize() { return 12; }
  virtual int PageFitMode() { return 3; }
  //! Chooses the largest size at which the columns fit the page; answers PrintFontSize - 1.
  virtual int FitColumns();
  //! Exports (the selection) through the writer of the code onto the clipboard as text.
  virtual bool CopyInFormat(int code);
  //! The eight formats on the clipboard at once.
  virtual bool CopyAllFormats();
  virtual bool CanPrintSelection() { return true; }
  virtual bool HasHeaderRow() { return true; }
  virtual std::int64_t RowCount(bool) { return 0; }
  virtual std::int64_t ColumnCount(bool) { return 0; }
  virtual bool RowIncluded(bool, std::int64_t) { return false; }
  virtual bool ColumnIncluded(bool, std::int64_t) { return false; }
  virtual void ColumnInfo(std::int64_t, std::string&, ExportCellFormat&) {}
  virtual void Cell(std::int64_t, std::int64_t, std::string&, double&, int&, ExportCellFormat&) {}
  //! Lines a row needs beyond its own (below 0: none asked).
  virtual std::int64_t RowExtraLines(std::int64_t) { return 0; }
  //! The selection model's counts: the items selected and all items.
  virtual std::int64_t SelectedItems() { return 0; }
  virtual std::int64_t TotalItems() { return 0; }

  //! Writes the table through the writer of the code onto the unit. The running flag is
  //! set meanwhile and cleared on every way out.
  bool ExportThroughWriter(int code, runtime::UNIT* unit, bool selection, bool leave_open);
  //! The Export command: chooser, "Selection Only?", the file written through a unit.
  bool ExportToFile(const std::string& chooser_title, int initial_code);
  //! Prints the table on the base printer.
  void Print() override { PrintTable(); }
  bool PrintTable();
  void CopySpecial() override { CopyInFormat(kWriterTeX); }

  int print_font_size = 0;    //!< chosen by FitColumns (0: none fits)
  int print_orientation = 1;  //!< 1 portrait, 2 landscape
};

}  // namespace quob::framework::exporting
