// Printing complex series in blocks of columns, and their extremes.
#include "instructions/transform/frequency/complex_printing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "instructions/transform/frequency/complex_series.h"
#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/report_output.h"
#include "interpreter/reader/interpreter_state.h"
#include "interpreter/reader/parameter_reader.h"
#include "language/reserved_variables.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "language/spreadreport.h"
#include "numerics/complex_kernels.h"
#include "runtime/errors/error_report.h"
#include "runtime/text/formatter.h"
#include "runtime/text/number_picture.h"

namespace quob::transform {
namespace {

using numerics::Complex;

// Prints complex series as a table and finds the extremes of one part of a series. For the table,
// InstrCPR splits the list into blocks that fit the line, MakeColumn settles the range, number
// picture and width of a series, and PrintBlock walks the entries with PrintLabel writing the left
// margin. InstrCXT scans a range once, stores the results in reserved variables and, on request,
// hands them to PrintExtremes for a small report. Options are read directly from the current
// instruction at the place of use, so the helpers depend on which handler is running.
constexpr int kOutputWidth = 135;  // the output line width
constexpr int kNoEntries = 510;
enum CprOption { kLabel = 0, kLength = 1, kNumber = 2, kInterval = 3, kPicture = 4 };
enum CxtOption { kPrint = 0, kPart = 1, kTitle = 2 };
enum LabelKind { kPeriod = 1, kEntry = 2, kFrequency = 3 };

// One printed column.
struct Column {
  language::SERIES* series = nullptr;
  std::int64_t first = 0, last = 0;
  const double* pairs = nullptr;  // from entry first
  char picture[runtime::kPictureSize] = {};
  // Two numbers of 11 characters plus 3 more, the same 2 * w + 3 rule that MakeColumn applies to a
  // given picture.
  int width = 25;
};

// The width a picture text gives, or -1 when it gives none.
int PictureWidth(const char* text) {
  // Skips an optional percent sign and flags, then wants a digit: "%12.4f" and "12.4" give 12,
  // while "%.3f" gives -1.
  const char* p = text;
  if (*p == '%') ++p;
  while (*p == '-' || *p == '+' || *p == '^' || *p == ' ' || *p == '#' || *p == '0') ++p;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return -1;
  return static_cast<int>(std::strtol(p, nullptr, 10));
}

// Settles range, picture and width in that order, since the automatic picture depends on the
// largest value in the range.
Column MakeColumn(language::SERIES* s, std::int64_t start, std::int64_t end, const char* pic) {
  Column c;
  c.series = s;
  c.first = start != kNotGiven ? start : s->DefinedFirst();
  c.last = end != kNotGiven ? end : s->DefinedLast();
  // With no defined range, a missing bound has nothing to default to. When both bounds are given,
  // the normal path reads the series anyway.
  if (s->DefinedFirst() == 0 && s->DefinedLast() == 0 && (start == kNotGiven || end == kNotGiven)) {
    c.first = 1, c.last = 0;  // nothing written yet: a column of NA
    std::strcpy(c.picture, "%11.4Zf");
    return c;
  }
  c.pairs = ReadableComplex(s, c.first, c.last);
  double largest = 0.0;
  for (std::int64_t k = 0; k <= c.last - c.first; ++k)
    largest = std::max(largest, numerics::ComplexAbs(Complex{c.pairs[2 * k], c.pairs[2 * k + 1]}));
  // Neither part can exceed the modulus in size, so a picture that fits plus and minus the largest
  // modulus fits both parts, sign included.
  runtime::ChoosePictureV(11, c.picture, 2, largest, -largest);
  if (pic != nullptr) {
    runtime::NumberPicture p;
    // The automatic picture is loaded first, and FromFormat then applies the user's format to it.
    std::memcpy(p.picture, c.picture, sizeof c.picture);
    p.FromFormat(pic);
    std::memcpy(c.picture, p.picture, sizeof c.picture);
    const int w = PictureWidth(pic);
    // Widths below 15 are ignored: w = 10 gives 23, but w = 5 would give 13, so the column stays
    // at 25.
    if (w >= 0 && 2 * w + 3 >= 15) c.width = 2 * w + 3;
  }
  const std::size_t n = std::strlen(c.picture);
  // Done last so that it applies to an automatic and a given picture alike; a picture ending in
  // "lf" then ends in "Zf", as in the literal used for empty columns.
  if (n >= 2) c.picture[n - 2] = 'Z';  // the size letter: a complex pair
  return c;
}

// Writes the label of entry e, where t and h are the first and last entries of the block. Without
// a length option the block's own span, h - t + 1, serves as the length.
void PrintLabel(std::int64_t e, std::int64_t t, std::int64_t h) {
  const std::int64_t kind = OptionInteger(kLabel);
  const std::int64_t length = OptionInteger(kLength) >= 1 ? OptionInteger(kLength) : h - t + 1;
  if (kind == kFrequency) {
    // Entry 1 is frequency 0: e = 3 with length 8 gives 2 * 2 pi / 8, about 1.570796.
    runtime::FormatOutput("%11.6lf%14t", static_cast<double>(e - 1) * 2.0 * std::numbers::pi / static_cast<double>(length));
  } else if (kind == kPeriod) {
    // Entry 1 would divide by zero, so it is shown as infinite; e = 3 with length 8 gives a period
    // of 4.
    if (e == 1) runtime::FormatOutput("  Infinite%14t");
    else runtime::FormatOutput("%11.4lf%14t", static_cast<double>(length) / static_cast<double>(e - 1));
  } else {
    // Renumbers so that the block's first entry shows the given number: with number 0 and t = 1,
    // entry 5 is labelled 4.
    const std::int64_t shown = OptionGiven(kNumber) ? e + OptionInteger(kNumber) - t : e;
    runtime::FormatOutput("%11d%14t", static_cast<long>(shown));
  }
}

void PrintBlock(std::vector<Column>& block, std::int64_t start, std::int64_t end) {
  runtime::FormatOutput("\n\n   ENTRY%14t");
  for (const Column& c : block) runtime::FormatOutput("%^*s", c.width, c.series->Name());
  runtime::FormatOutput("\n");
  // A given bound holds for the whole block; a missing one becomes the smallest first or largest
  // last entry among the non-empty columns. If none supplies it, the heading stands alone.
  std::int64_t t = start, h = end;
  for (const Column& c : block) {
    if (c.last < c.first) continue;
    if (start == kNotGiven) t = t == kNotGiven ? c.first : std::min(t, c.first);
    if (end == kNotGiven) h = h == kNotGiven ? c.last : std::max(h, c.last);
  }
  if (t == kNotGiven || h == kNotGiven) return;
  const std::int64_t q = OptionInteger(kInterval) >= 1 ? OptionInteger(kInterval) : 1;
  for (std::int64_t e = t; e <= h; e += q) {
    PrintLabel(e, t, h);
    for (const Column& c : block) {
      // This test also guards the pointer arithmetic, as pairs covers just first..last and is null
      // in an empty column.
      if (e < c.first || e > c.last) runtime::FormatOutput("%^*s", c.width, "NA");
      else runtime::FormatOutput("%Y", c.picture, c.pairs + 2 * (e - c.first));
      runtime::FormatOutput(" ");
    }
    runtime::FormatOutput("\n");
  }
}

// The value of the chosen part: 1 real, 2 imaginary, 3 modulus.
double PartOf(const double* z, std::int64_t part) {
  if (part == 2) return z[1];
  if (part == 3) return numerics::ComplexAbs(Complex{z[0], z[1]});
  return z[0];
}

void PrintExtremes(const language::SERIES* s, std::int64_t part, double minimum, std::int64_t min_entry,
                   double maximum, std::int64_t max_entry) {
  static const char* const kParts[] = {"Real Part", "Imaginary Part", "Absolute Value"};
  language::SPREADREPORT* r = NewTemporaryReport();
  char text[256];
  // The automatic title counts part 0 or 1 as the real part, matching PartOf.
  const char* title = OptionText(kTitle);
  if (title != nullptr) runtime::FormatString(text, sizeof text, "%s", title);
  else runtime::FormatString(text, sizeof text, "Extreme Values of %s of Series %s", kParts[part >= 2 ? part - 1 : 0], s->Name());
  r->PutText(0, 0, 0, text);
  runtime::PictureResult picture;
  // One picture is chosen from both extremes so that the two lines share the same format.
  runtime::CommonPictureV(13, picture, 2, maximum, minimum);
  runtime::FormatString(text, sizeof text, "Minimum Value is %Y at Entry %ld", picture.picture, minimum,
                        static_cast<long>(min_entry));
  r->PutText(1, 0, 0, text);
  runtime::FormatString(text, sizeof text, "Maximum Value is %Y at Entry %ld", picture.picture, maximum,
                        static_cast<long>(max_entry));
  r->PutText(2, 0, 0, text);
  OutputReport(r, nullptr);
}

}  // namespace

void InstrCPR() {
  const interp::ParameterBlock& block = interp::CurrentParameters();
  std::vector<language::SERIES*> records;
  for (std::int64_t k = 3; k <= block.Count(); ++k)
    records.push_back(static_cast<language::SERIES*>(block.Record(static_cast<int>(k)).Object()));
  const std::vector<language::SERIES*> list =
      language::ExpandComplexSeriesList(records.data(), static_cast<std::int64_t>(records.size()));
  const std::int64_t start = EntryParameter(1), end = EntryParameter(2);
  // The label takes 14 characters and a default column 25 plus a space: (135 - 14) / 26 = 4, so
  // four columns fit and the cap of 5 does not bind at this width.
  const std::size_t per_block = static_cast<std::size_t>(std::min(5, (kOutputWidth - 14) / 26));
  for (std::size_t b = 0; b < list.size(); b += per_block) {
    std::vector<Column> columns;
    // Null entries still use up a place in their block, so a block can print fewer columns than it
    // could hold.
    for (std::size_t i = b; i < std::min(list.size(), b + per_block); ++i)
      if (list[i] != nullptr) columns.push_back(MakeColumn(list[i], start, end, OptionText(kPicture)));
    if (!columns.empty()) PrintBlock(columns, start, end);
  }
  runtime::FormatOutput("\n");
}

void InstrCXT() {
  language::SERIES* s = SeriesParameter(1);
  if (s == nullptr) runtime::ReportError(506);
  const std::int64_t start = EntryParameter(2) != kNotGiven ? EntryParameter(2) : s->DefinedFirst();
  const std::int64_t end = EntryParameter(3) != kNotGiven ? EntryParameter(3) : s->DefinedLast();
  // The second test catches an undefined series with no start given; when just the start is given,
  // the end defaults to 0 and the first test catches it for starts from 1 up.
  if (end < start || (s->DefinedFirst() == 0 && s->DefinedLast() == 0 && EntryParameter(2) == kNotGiven))
    runtime::ReportError(kNoEntries);
  const double* x = ReadableComplex(s, start, end);
  const std::int64_t part = OptionInteger(kPart);
  double maximum = PartOf(x, part), minimum = maximum;
  std::int64_t max_entry = start, min_entry = start;
  for (std::int64_t e = start + 1; e <= end; ++e) {
    const double v = PartOf(x + 2 * (e - start), part);
    // Strict comparisons keep the earliest entry on ties: 2, 5, 5 reports the maximum at the first
    // 5.
    if (v > maximum) maximum = v, max_entry = e;
    if (v < minimum) minimum = v, min_entry = e;
  }
  // Set whether or not printing is asked for, so later instructions can use the results.
  language::SetReservedScalar("%MAXENT", max_entry);
  language::SetReservedScalar("%MAXIMUM", maximum);
  language::SetReservedScalar("%MINENT", min_entry);
  language::SetReservedScalar("%MINIMUM", minimum);
  if (OptionSwitch(kPrint)) PrintExtremes(s, part, minimum, min_entry, maximum, max_entry);
}

}  // namespace quob::transform
