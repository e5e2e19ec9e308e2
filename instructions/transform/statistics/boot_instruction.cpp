// BOOT: plain draws with or without replacement, block schemes and whole-individual draws.
#include "instructions/transform/statistics/boot_instruction.h"

#include <vector>

#include "instructions/transform/default_range.h"
#include "instructions/transform/handler_arguments.h"
#include "instructions/transform/series/series_access.h"
#include "language/series.h"
#include "language/working_calendar.h"
#include "numerics/random_generator.h"
#include "numerics/random_samplers.h"
#include "runtime/errors/error_report.h"

namespace quob::transform {
namespace {

// Options of BOOT, in the order of its option list.
enum BootOption { kRep = 0, kBlo = 1, kMet = 2, kPan = 3 };
// Choices of METHOD.
enum BlockMethod { kOverlap = 1, kNoOverlap = 2, kStationary = 3, kCircular = 4 };

constexpr int kBadValue = 1502;
constexpr int kBackwardRange = 511;

// Returns n entry numbers from lo..hi, both ends included. Without replacement the range must hold
// at least n numbers: five distinct draws from 1..4 are refused before the generator is called.
std::vector<std::int64_t> Draws(std::int64_t n, std::int64_t lo, std::int64_t hi, bool replace) {
  if (!replace && n > hi - lo + 1) runtime::ReportError(kBadValue, "number of distinct draws", static_cast<long>(n), "at most highest - lowest + 1");
  std::vector<std::int64_t> d(static_cast<std::size_t>(n));
  numerics::RandomIntegers(d.data(), n, lo, hi, replace ? 1 : 0);
  return d;
}

// A draw from lo..hi with replacement.
std::int64_t DrawOne(std::int64_t lo, std::int64_t hi) {
  std::int64_t d = lo;
  numerics::RandomIntegers(&d, 1, lo, hi, 1);
  return d;
}

// Draws whole individuals and keeps the order of periods within each. The record length p comes
// from a panel calendar, or from BLOCK if the calendar is not a panel.
void Panel(std::int64_t* out, std::int64_t start, std::int64_t end, bool replace) {
  const runtime::ECalendar& cal = language::WorkingCalendar();
  std::int64_t p = 0;
  if (cal.panel_kind == runtime::kPanel) {
    p = cal.RecordLength();
  } else {
    if (!OptionGiven(kBlo)) runtime::ReportError(210, "BOOT", "BLOCK or panel CALENDAR");
    const double block = OptionReal(kBlo);
    // Written as a negated comparison so that a NaN is refused too. A fraction such as 0.5 passes
    // here but truncates to 0, which the second check catches before p is used as a divisor.
    if (!(block > 0.0)) runtime::ReportError(kBadValue, "BLOCK", static_cast<long>(block), ">0");
    p = static_cast<std::int64_t>(block);
    if (p < 1) runtime::ReportError(kBadValue, "BLOCK", static_cast<long>(p), ">0");
  }
  // Individuals are counted from 0. With p = 3 and entries 1 to 6, i0 is 0 and i1 is 1, so two
  // individuals are drawn from 0..1.
  const std::int64_t i0 = (start - 1) / p, i1 = (end - 1) / p;
  const std::vector<std::int64_t> drawn = Draws(i1 - i0 + 1, i0, i1, replace);
  // The drawn individual supplies the base and t its period. With p = 3, t = 2 and drawn
  // individual 1, the result is 3 * 1 + 1 + 1 = 5, the second period of the second individual.
  for (std::int64_t t = start; t <= end; ++t)
    out[t - start] = p * drawn[static_cast<std::size_t>((t - 1) / p - i0)] + (t - 1) % p + 1;
}

// Fills the map with runs of consecutive entries. Block starts are drawn with replacement whatever
// REPLACE says, since that option is not passed in.
void Blocks(std::int64_t* out, std::int64_t start, std::int64_t end, std::int64_t lowest, std::int64_t highest) {
  const double block = OptionReal(kBlo);
  if (!(block > 0.0)) runtime::ReportError(kBadValue, "BLOCK", static_cast<long>(block), ">0");
  const auto l = static_cast<std::int64_t>(block);
  const std::int64_t method = OptionSet(kMet) ? OptionInteger(kMet) : std::int64_t{kOverlap};
  const std::int64_t n = end - start + 1, range = highest - lowest + 1;
  if (method == kStationary) {
    std::int64_t j = DrawOne(lowest, highest);
    for (std::int64_t k = 0; k < n; ++k) {
      // A new block starts with probability 1 / block, so BLOCK is the expected length here and
      // may be a fraction; with BLOCK = 4 about one entry in four starts afresh. A run that would
      // pass highest also starts afresh, so this scheme does not wrap.
      if (k > 0 && (numerics::UniformRandom() * block < 1.0 || j > highest)) j = DrawOne(lowest, highest);
      out[k] = j++;
    }
    return;
  }
  if (l < 1) runtime::ReportError(kBadValue, "BLOCK", static_cast<long>(l), ">0");
  // These two schemes take blocks that lie wholly inside the range. The circular one wraps around,
  // so its blocks may be longer than the range.
  if ((method == kOverlap || method == kNoOverlap) && l > range)
    runtime::ReportError(kBadValue, "BLOCK", static_cast<long>(l), "at most highest - lowest + 1");
  // The number of blocks is rounded up: 10 entries in blocks of 4 need 3 blocks, and only the
  // first 2 entries of the last one are used.
  const std::int64_t m = (n - 1) / l + 1;
  std::vector<std::int64_t> starts;
  if (method == kNoOverlap) {
    // Only complete blocks can be drawn. For a range of 10 and l = 4 the block numbers are 0 and
    // 1, so the last two entries of the range are not picked.
    starts = Draws(m, 0, range / l - 1, true);
    for (std::int64_t& s : starts) s = lowest + l * s;
  } else {
    // An overlapping block must end by highest, so with entries 1 to 10 and l = 4 it starts at 7
    // at the latest. A circular one may start anywhere.
    starts = Draws(m, lowest, method == kCircular ? highest : highest - l + 1, true);
  }
  for (std::int64_t k = 0; k < n; ++k) {
    std::int64_t e = starts[static_cast<std::size_t>(k / l)] + k % l;
    // Entries past highest continue at lowest: with the range 1 to 10, a block starting at 9 has
    // 12 as its fourth entry, which becomes 1 + 11 % 10 = 2.
    if (method == kCircular) e = lowest + (e - lowest) % range;
    out[k] = e;
  }
}

}  // namespace

// Writes a source entry number into each entry of the index series. The range to draw from
// defaults to the range being filled, which gives an ordinary resample of the same entries. Every
// check on the parameters comes before the index is opened for writing, but those on BLOCK and on
// distinct draws come after.
void InstrBOO() {
  language::SERIES* index = SeriesParameter(1);
  if (index == nullptr) runtime::ReportError(403, "BOOT", "INDEX array");
  const language::ESample s = DefaultRange(EntryParameter(2), EntryParameter(3), RangeRules{true, false, true, false});
  if (s.end < s.start) runtime::ReportError(kBackwardRange, static_cast<long>(s.start), static_cast<long>(s.end));
  std::int64_t lowest = EntryParameter(4), highest = EntryParameter(5);
  if (lowest == kNotGiven) lowest = s.start;
  if (highest == kNotGiven) highest = s.end;
  if (highest < lowest) runtime::ReportError(kBadValue, "highest entry", static_cast<long>(highest), ">= the lowest entry");
  // The index holds 64-bit integers in storage that WritableRange hands out as doubles, so the
  // pointer is reinterpreted and no values are converted.
  auto* out = reinterpret_cast<std::int64_t*>(WritableRange(index, s.start, s.end));
  const bool replace = OptionSwitch(kRep);
  // PANEL is tested first, so a BLOCK given with it does not select a block scheme; it can only
  // supply the record length.
  if (OptionSwitch(kPan)) {
    Panel(out, s.start, s.end, replace);
  } else if (OptionGiven(kBlo)) {
    Blocks(out, s.start, s.end, lowest, highest);
  } else {
    const std::vector<std::int64_t> d = Draws(s.end - s.start + 1, lowest, highest, replace);
    std::copy(d.begin(), d.end(), out);
  }
}

}  // namespace quob::transform
