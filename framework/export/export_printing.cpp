// Printing a table document: the columns fitted to the page, the title and column heads
// on every page, the rows in their columns.
#include <algorithm>
#include <string>
#include <vector>

#include "framework/export/export_document.h"
#include "framework/printing/appl_printer.h"

namespace quob::framework::exporting {

namespace {

// Only the decimal code is translated; 0, 1 and 2 pass through unchanged. The width character '0'
// is also the one FitColumns measures with, so the fit and the printed columns count widths alike.
printing::PrintCellFormat PrintFormatOf(const ExportCellFormat& format) {
  printing::PrintCellFormat cell;
  cell.width = format.width;
  cell.width_char = '0';
  cell.justification = format.justify == 5 ? printing::kJustifyDecimal : format.justify;
  cell.decimals = format.decimals;
  return cell;
}

// The included columns of the document, with their names and formats.
struct Columns {
  std::vector<std::int64_t> index;
  std::vector<std::string> names;
  std::vector<ExportCellFormat> formats;
};

// Entry k of the three vectors belongs to one column. With a count of 2 and columns 1 and 4
// included, index is {1, 4} and the walk ends after 4; the 2^31 bound ends it when fewer are
// accepted than counted.
Columns IncludedColumns(EExportDocument& document, bool selection) {
  Columns columns;
  const std::int64_t count = document.ColumnCount(selection);
  for (std::int64_t c = 0; static_cast<std::int64_t>(columns.index.size()) < count && c < (std::int64_t{1} << 31); ++c) {
    if (!document.ColumnIncluded(selection, c)) continue;
    columns.index.push_back(c);
    columns.names.emplace_back();
    columns.formats.emplace_back();
    document.ColumnInfo(c, columns.names.back(), columns.formats.back());
  }
  return columns;
}

// The job of a table print.
class ExportPrintController : public printing::EPrinterJob {
 public:
  ExportPrintController(printing::ApplPrinter* on, EExportDocument& document) : EPrinterJob(on), document_(document) {
    footer = printing::StandardFooter;
  }
  bool PrintPages() override;

 private:
  EExportDocument& document_;
};

bool ExportPrintController::PrintPages() {
  const bool selection = selection_available;
  const Columns columns = IncludedColumns(document_, selection);
  printer->columns.clear();
  for (const ExportCellFormat& format : columns.formats) printer->columns.push_back(PrintFormatOf(format));
  const std::string title = document_.ExportTitle();
  const std::size_t tab = title.find('\t');
  const std::string left = title.substr(0, tab);
  const std::string right = tab == std::string::npos ? std::string() : title.substr(tab + 1);
  header = [&](printing::ApplPrinter& p, printing::EPrinterJob& job, int part) {
    if (part == 0) {
      p.Output(left);
      p.Output("\t" + right + "Page " + std::to_string(job.page_number));
    } else if (part == 1) {
      for (std::size_t k = 0; k < columns.names.size(); ++k) p.PrintCell(columns.names[k], p.columns[k]);
    } else {
      return false;
    }
    p.NewLine();
    return true;
  };
  // Has to come before OpenDocument, which takes the orientation chosen here. The answer is
  // ignored, as the results are left in print_font_size and print_orientation.
  document_.FitColumns();
  if (!printer->OpenDocument(document_.Subtitle(), document_.print_orientation)) return false;
  // A size of 0 means that none fitted; the table is then printed at size 1.
  printer->SetPrintFont(document_.PrintFontFace().c_str(), std::max(document_.print_font_size, 1));
  printer->NewPage();
  const std::int64_t rows = document_.RowCount(selection);
  std::string text;
  ExportCellFormat format;
  std::int64_t found = 0;
  for (std::int64_t r = 0; found < rows && r < (std::int64_t{1} << 31); ++r) {
    if (!document_.RowIncluded(selection, r)) continue;
    ++found;
    const std::int64_t extra = document_.RowExtraLines(r);
    if (extra >= 0 && printer->line_number + extra + printer->reserved_lines >= printer->lines_per_page) {
      printer->PrintFooter();
      printer->FinishPage();
      printer->page_ended = true;
    }
    std::size_t k = 0;
    // Skipped columns are asked for too, since a false answer ends the row. With index {1, 3},
    // cells 0 and 2 are fetched and dropped, and 1 and 3 print in columns 0 and 1.
    for (std::int64_t c = 0; k < columns.index.size(); ++c) {
      if (!document_.PrintCell(r, c, text, format)) break;
      if (c != columns.index[k]) continue;
      printer->PrintCell(text, printer->columns[k]);
      ++k;
    }
    printer->NewLine();
  }
  printer->PrintFooter();
  printer->FinishPage();
  const bool closed = printer->CloseDocument();
  // The lambda refers to locals of this function, so it is dropped before they end.
  header = nullptr;
  return closed;
}

}  // namespace

double EExportDocument::MeasureText(const std::string& text) { return printing::BasePrinter().TextWidth(text); }

int EExportDocument::FitColumns() {
  printing::ApplPrinter& printer = printing::BasePrinter();
  const Columns columns = IncludedColumns(*this, false);
  const int fit_mode = PageFitMode();
  const int largest = PrintFontSize();
  // Tries sizes downwards until the summed column widths fit the page; 0 when even size 1 is too
  // wide. The printer's font is restored before either outcome.
  auto fit = [&](int orientation) {
    const double page = printer.PageWidthFor(orientation);
    for (int size = largest; size >= 1; --size) {
      printer.SetPrintFont(PrintFontFace().c_str(), size);
      const printing::ApplPrinter::FontChoice previous = printer.SelectPrintFont();
      double total = 0;
      for (const ExportCellFormat& format : columns.formats) total += printer.ColumnWidth('0', format.width);
      printer.RestorePrintFont(previous);
      if (total <= page) return size;
    }
    return 0;
  };
  int orientation = fit_mode == 3 ? 1 : fit_mode;
  int size = fit(orientation);
  // Portrait is kept if it costs at most one size: from 12, a fit of 11 stays portrait, while 10
  // or less tries landscape.
  if (fit_mode == 3 && size < largest - 1) {
    orientation = 2;
    size = fit(orientation);
  }
  print_font_size = size;
  print_orientation = orientation;
  return largest - 1;
}

bool EExportDocument::PrintTable() {
  printing::ApplPrinter& printer = printing::BasePrinter();
  ExportPrintController job(&printer, *this);
  // PrintPages reads this flag as its selection argument.
  job.selection_available = SelectedItems() > 0 && CanPrintSelection();
  job.page_numbers_allowed = true;
  return printer.PrintCurrentJob();
}

}  // namespace quob::framework::exporting
