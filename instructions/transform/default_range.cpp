// Default entry ranges and range checks shared by the series instructions.
#include "instructions/transform/default_range.h"

#include "language/series.h"
#include "runtime/errors/error_report.h"

namespace quob::transform {
namespace {

// Turns a start and an end, either of which may be the kNotGiven marker, into a sample range.
// FitRangeToSeries first fits omitted ends to a series and hands the result to DefaultRange, which
// fills what is left from the SMPL setting or a default length and applies the exclusion mask.
// Both work on the global sample state, where the first usable range also fixes the default
// length, so the order of calls matters. CheckRange is a separate step for the caller, since an
// empty or backwards range is returned here without an error.
constexpr int kNoEntries = 510;
constexpr int kBackwards = 511;
constexpr int kNoEnd = 513;

std::int64_t complex_length = 0;

void ApplyExclusions(language::ESample& s) {
  const std::vector<std::int64_t>& list = language::GetSampleState().exclusion_list;
  // The test for kEmpty is needed on its own: with both ends at the marker, end < start is false.
  if (list.empty() || s.end < s.start || s.start == kEmpty) return;
  language::ESample::FromExclusionList(s, list.data());
}

}  // namespace

std::int64_t& DefaultComplexLength() { return complex_length; }

void ResetTransformState() { complex_length = 0; }

void FixDefaultLength(std::int64_t end) {
  language::SampleState& g = language::GetSampleState();
  if (g.default_length != kNotGiven) return;
  g.default_length = end;
  g.smpl_start = 1;
  g.smpl_end = end;
  g.exclusion_list.clear();
  g.smpl_set = false;
}

language::ESample DefaultRange(std::int64_t start, std::int64_t end, const RangeRules& rules) {
  language::SampleState& g = language::GetSampleState();
  language::ESample s;
  // Recorded before the ends are filled in, because CheckRange chooses its error by these flags.
  s.start_defaulted = start == kNotGiven;
  s.end_defaulted = end == kNotGiven;
  s.start = start;
  s.end = end;
  // With SMPL 5..80 and default length 100, two omitted ends give 5..80; without smpl_defaults
  // they give 1..100.
  if (s.start == kNotGiven) s.start = rules.smpl_defaults && g.smpl_start != kNotGiven ? g.smpl_start : 1;
  if (s.end == kNotGiven) {
    if (rules.complex_length) {
      s.end = complex_length;
    } else {
      if (rules.smpl_defaults && g.smpl_end != kNotGiven) s.end = g.smpl_end;
      else s.end = g.default_length;
      if (s.end == kNotGiven) runtime::ReportError(kNoEnd);
    }
  }
  // An explicitly given end also fixes the length. When SMPL is reset here its exclusion list is
  // cleared too, so the mask step below finds nothing to apply.
  if (g.default_length == kNotGiven && s.end != kEmpty) {
    if (rules.reset_smpl_on_fix) FixDefaultLength(s.end);
    else g.default_length = s.end;
  }
  if (rules.apply_exclusions) ApplyExclusions(s);
  return s;
}

void CheckRange(const language::ESample& s) {
  if (s.start == kEmpty || s.end == kEmpty || s.start == kNotGiven || s.end == kNotGiven)
    runtime::ReportError(kNoEntries);
  if (s.end < s.start) {
    // A backwards range is the user's own mistake only when both ends were typed; otherwise it
    // counts as having no entries.
    if (s.start_defaulted || s.end_defaulted) runtime::ReportError(kNoEntries);
    runtime::ReportError(kBackwards, static_cast<long>(s.start), static_cast<long>(s.end));
  }
  if (language::ESample::Count(s) == 0) runtime::ReportError(kNoEntries);
}

language::ESample FitRangeToSeries(std::int64_t start, std::int64_t end, const language::SERIES* series,
                                   const RangeRules& rules) {
  if (start != kNotGiven && end != kNotGiven) return DefaultRange(start, end, rules);  // nothing to fit
  if (series == nullptr) runtime::ReportError(506);
  language::ESample fitted;
  fitted.start = start;
  fitted.end = end;
  fitted.pending = true;
  language::ESample::FitToSeries(fitted, series, 0);
  const bool start_defaulted = start == kNotGiven, end_defaulted = end == kNotGiven;
  if (fitted.start == kEmpty || fitted.end == kEmpty) {
    language::ESample empty;
    empty.start = empty.end = kEmpty;
    empty.start_defaulted = start_defaulted;
    empty.end_defaulted = end_defaulted;
    return empty;
  }
  language::ESample s = DefaultRange(fitted.start, fitted.end, rules);
  // DefaultRange saw ends already fitted and marked them as given, so the flags are set again from
  // the original arguments.
  s.start_defaulted = start_defaulted;
  s.end_defaulted = end_defaulted;
  return s;
}

language::ESample FitRangeToSeries(std::int64_t start, std::int64_t end, const language::SERIES* first,
                                   const language::SERIES* second) {
  // Exclusions are off for the two separate fits; the mask is built once, on the common range
  // below.
  language::ESample a = FitRangeToSeries(start, end, first, RangeRules{true, false, false, false});
  if (a.start == kEmpty) return a;
  language::ESample b = FitRangeToSeries(start, end, second, RangeRules{true, false, false, false});
  if (b.start == kEmpty) return b;
  // The later start and the earlier end: 3..90 and 10..120 give 10..90. Series that do not
  // overlap, such as 1..20 and 30..50, give the backwards range 30..20, which CheckRange rejects.
  language::ESample s = DefaultRange(a.start > b.start ? a.start : b.start, a.end < b.end ? a.end : b.end);
  s.start_defaulted = a.start_defaulted;
  s.end_defaulted = a.end_defaulted;
  return s;
}

}  // namespace quob::transform
