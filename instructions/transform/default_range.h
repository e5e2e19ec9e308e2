// The default entry range of the series instructions: omitted ends from the SMPL setting
// or the default length, the first range fixing the default length, and the range checks.
#pragma once
#include <cstdint>

#include "language/sample.h"

namespace quob::language {
class SERIES;
}

namespace quob::transform {

inline constexpr std::int64_t kNotGiven = -32766;  //!< an entry that was not given
inline constexpr std::int64_t kEmpty = -32765;     //!< the empty range

//! How one instruction defaults its range.
struct RangeRules {
  bool smpl_defaults = true;     //!< omitted ends come from the SMPL setting first
  bool complex_length = false;   //!< the default end is the default complex length
  bool reset_smpl_on_fix = false;  //!< fixing the default length also resets SMPL to 1 .. end
  bool apply_exclusions = true;  //!< the SMPL exclusion list becomes the mask
};

//! The usual rules: SMPL start or 1, SMPL end or the default length, SMPL exclusions.
inline constexpr RangeRules kSmplRules{};

//! Fills the omitted ends of start..end (kNotGiven) by the rules, marking which were
//! defaulted; error 513 when no end can be found. When no default length exists yet the
//! end becomes it. With apply_exclusions the SMPL exclusion list sets the mask.
language::ESample DefaultRange(std::int64_t start, std::int64_t end, const RangeRules& rules = kSmplRules);

//! Range checks: empty ends error 510; end before start error 510 when an end was
//! defaulted, else 511 with start and end; no included entry error 510.
void CheckRange(const language::ESample& s);

//! Fits omitted ends to the series' stored range (moved inward past missing values) and
//! then fills what is still omitted by the rules; the SMPL exclusions set the mask.
language::ESample FitRangeToSeries(std::int64_t start, std::int64_t end, const language::SERIES* series,
                                   const RangeRules& rules = kSmplRules);

//! The same fitting to two series (the common range of both).
language::ESample FitRangeToSeries(std::int64_t start, std::int64_t end, const language::SERIES* first,
                                   const language::SERIES* second);

//! Fixes the default length to end when none exists (SMPL reset to 1 .. end, list dropped).
void FixDefaultLength(std::int64_t end);

//! The default length of complex series (set by the frequency-domain set-up; 0 after a reset).
std::int64_t& DefaultComplexLength();

//! Resets the state of this module (interpreter reset, tests).
void ResetTransformState();

}  // namespace quob::transform
