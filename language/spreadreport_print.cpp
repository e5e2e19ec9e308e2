// SPREADREPORT as text on a unit, and its export through a table writer.
#include "language/spreadreport_print.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "language/spreadreport.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"

namespace quob::language {

namespace {

constexpr std::size_t kSeparatorSize = 1024;  // separator lines stay below this

// "%x*s " for a justification character.
const char* CellFormatFor(char justify) {
  // The width is passed as an argument for the star, and the blank after it separates the columns.
  // That blank is the + 1 in the width sums of Print.
  switch (justify) {
    case '^': return "%^*s ";
    case '+': return "%+*s ";
    default: return "%-*s ";
  }
}

// The star in the pictures takes an int, so a 64-bit width is brought into its range and a
// negative one becomes 0.
int PrintWidth(std::int64_t width) { return static_cast<int>(std::clamp<std::int64_t>(width, 0, INT_MAX)); }

// A line of '*' and blanks under the header or a row.
struct Separator {
  char text[kSeparatorSize] = {};
  std::size_t used = 0;
  bool any = false;
  // Characters past the buffer are dropped, but any is still set, so a star beyond the cut makes
  // the line print.
  void Add(std::int64_t n, bool star) {
    any = any || star;
    for (std::int64_t i = 0; i < n && used + 1 < kSeparatorSize; ++i) text[used++] = star ? '*' : ' ';
    text[used] = '\0';
  }
};

// Blanks after a decimal-aligned text so that its points line up.
void PadDecimal(char* text, std::size_t size, int decimal_width) {
  // The tail includes the point: 12.5 with decimal width 4 has tail 2 and gets two blanks. A text
  // without a point gets the full decimal width in blanks.
  const char* point = std::strchr(text, '.');
  const int tail = point != nullptr ? static_cast<int>(std::strlen(point)) : 0;
  std::size_t used = std::strlen(text);
  for (int k = tail; k < decimal_width && used + 1 < size; ++k) text[used++] = ' ';
  text[used] = '\0';
}

// Codes 1 and 5 both end up right-aligned; for 5 PadDecimal has already evened out the tails.
char JustifyCharacter(int code) {
  switch (code) {
    case 0: return '-';
    case 2: return '^';
    default: return '+';
  }
}

}  // namespace

// Returns a reference, so a factory is installed by assigning to the result. It is null until
// then.
ReportWriterFactory& ReportWriterHook() {
  static ReportWriterFactory factory = nullptr;
  return factory;
}

void SPREADREPORT::Print(runtime::UNIT* unit) {
  // Fitting comes first because all widths below are read from the styles. It stores its result,
  // so printing changes the report's column widths.
  FitColumnWidth(kReportAllColumns);
  if (print_title_ != 0 && title_[0] != '\0') runtime::FormatToUnit(unit, "%s\n", title_);
  Separator header_line;
  StyleRecord style;
  for (std::int64_t c = 0; c < column_count_; ++c) {
    GetColumnStyle(c, style);
    // Centring wins over right alignment if both flags are set; neither gives left.
    const char j = (style.flags & kFlagCentre) != 0 ? '^' : (style.flags & kFlagRight) != 0 ? '+' : '-';
    runtime::FormatToUnit(unit, CellFormatFor(j), PrintWidth(style.width), style.header);
    const bool wider = c == 0 && (style.flags & kFlagBox2) != 0;
    header_line.Add(style.width + 1 + (wider ? 1 : 0), (style.flags & kFlagBox1) != 0);
  }
  runtime::FormatToUnit(unit, "\n");
  if (header_line.any) runtime::FormatToUnit(unit, "%s\n", header_line.text);
  CellRecord cell;
  CellDisplay display;
  for (std::int64_t r = 0; r < row_count_; ++r) {
    // The separator is built in its own pass over all columns, because the text pass below jumps
    // over columns covered by a span.
    Separator row_line;
    for (std::int64_t c = 0; c < column_count_; ++c) {
      GetColumnStyle(c, style);
      const bool wider = c == 0 && (style.flags & kFlagBox2) != 0;
      const bool star = GetCell(r, c, cell) && (cell.flags & kFlagBox1) != 0;
      row_line.Add(style.width + 1 + (wider ? 1 : 0), star);
    }
    for (std::int64_t c = 0; c < column_count_;) {
      GetCell(r, c, cell);
      CellText(r, c, display);
      GetColumnStyle(c, style);
      std::int64_t width = style.width;
      std::int64_t next = c + 1;
      if ((cell.flags & kFlagSpan) != 0 && display.span_end != kReportNoSpan) {
        const std::int64_t end =
            display.span_end == kReportLast ? column_count_ - 1 : std::min(display.span_end, column_count_ - 1);
        StyleRecord covered;
        for (std::int64_t k = c + 1; k <= end; ++k) {
          GetColumnStyle(k, covered);
          // Each covered column adds its width and its separating blank. Widths 5, 8 and 6 give 5
          // + 9 + 7 = 21, which with the final blank equals three separate cells.
          width += covered.width + 1;
        }
        // The maximum guarantees progress even if the span ends before its own column.
        next = std::max(end + 1, c + 1);
      }
      if (display.justify == 5) PadDecimal(display.text, sizeof display.text, display.decimal_width);
      runtime::FormatToUnit(unit, CellFormatFor(JustifyCharacter(display.justify)), PrintWidth(width),
                            display.text);
      c = next;
    }
    runtime::FormatToUnit(unit, "\n");
    if (row_line.any) runtime::FormatToUnit(unit, "%s\n", row_line.text);
  }
}

// Drives the writer through columns, optional header row and data rows. The stored widths are used
// as they stand, without fitting.
void SPREADREPORT::Export(bool& status, int code, runtime::UNIT* unit) {
  const int writer_code = code == kFormatFree ? kFormatFreeTable : code;
  std::unique_ptr<ReportTableWriter> writer;
  if (ReportWriterHook() != nullptr) writer = ReportWriterHook()(writer_code);
  // The error names the requested code, not the one it was mapped to.
  if (writer == nullptr) runtime::ReportError(kReportFormatNotAvailable, code);
  writer->SetUnit(unit);
  // The header takes row 0 of the writer's table, so data rows are shifted by h.
  const std::int64_t h = has_header_ != 0 ? 1 : 0;
  writer->Open(row_count_ + h, column_count_);
  StyleRecord style;
  writer->BeginColumns();
  for (std::int64_t c = 0; c < column_count_; ++c) {
    GetColumnStyle(c, style);
    writer->ColumnSpec(c, style.width, ' ', style.decimal_width);
  }
  writer->EndColumns();
  if (h == 1) {
    writer->BeginRow(0);
    writer->BeginCellSpecs();
    for (std::int64_t c = 0; c < column_count_; ++c) {
      GetColumnStyle(c, style);
      writer->HeaderCell(c, style.header, 6, style.width);
      // A header with neither flag is centred here, while Print sets it left.
      const int justify = (style.flags & kFlagRight) != 0 ? 1 : (style.flags & kFlagLeft) != 0 ? 0 : 2;
      writer->CellSpec(0, c, justify);
    }
    writer->EndRow(0);
    writer->EndCellSpecs();
  }
  CellDisplay display;
  CellRecord cell;
  for (std::int64_t r = 0; r < row_count_; ++r) {
    const std::int64_t w = r + h;
    writer->BeginRow(w);
    writer->BeginCellSpecs();
    // All cell formats of a row are sent before its first value, hence two passes over the
    // columns.
    for (std::int64_t c = 0; c < column_count_; ++c) {
      CellText(r, c, display);
      writer->CellSpec(w, c, display.justify);
    }
    writer->EndCellSpecs();
    for (std::int64_t c = 0; c < column_count_; ++c) {
      CellText(r, c, display);
      switch (display.kind) {
        case 0: writer->TextCell(w, c, display.text, display.justify, display.span_end); break;
        case 1: writer->NumberCell(w, c, display.value, display.text, display.justify); break;
        case 2:
          GetCell(r, c, cell);  // the exact 64-bit value, not its double
          writer->IntegerCell(w, c, cell.value.integer, display.justify);
          break;
        default: writer->EmptyCell(w, c); break;
      }
    }
    writer->EndRow(w);
  }
  writer->Finish();
  writer->Close();
  // Set only once the writer is closed, and not cleared on entry, so the caller must start with
  // false.
  status = true;
}

}  // namespace quob::language
