// ESample: a start and end entry, optionally narrowed by an inclusion mask;
// defaults from the SMPL setting, fitting to series, masks and the
// exclusion-list form of the global SMPL mask.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::language {

class SERIES;

//! A formula evaluated at the current entry T (compiled by the interpreter).
class EntryFormula {
 public:
  virtual ~EntryFormula() = default;
  //! True when the formula only names a series that does not exist.
  virtual bool IsMissingSeriesReference() const { return false; }
  //! Value at the current entry; false when the evaluation fails.
  virtual bool Evaluate(double* value) const = 0;
};

//! Global sample state: SMPL range and exclusion list, default length.
struct SampleState {
  std::int64_t smpl_start = -32766;
  std::int64_t smpl_end = -32766;
  std::vector<std::int64_t> exclusion_list;  //!< exclusion-list form, empty for none
  bool smpl_set = false;                     //!< the SMPL instruction gave an explicit range
  std::int64_t default_length = -32766;
};

//! The process-wide sample state.
SampleState& GetSampleState();
//! Back to nothing set (interpreter reset, tests).
void ResetSampleState();
//! A series write or reservation of a range ending at last: sets the default
//! length and SMPL 1..last when the length is not yet set.
void SetDefaultLengthFromSeries(std::int64_t last);

struct ESample {
  std::int64_t start = -32766;
  std::int64_t end = -32766;
  std::int16_t* mask = nullptr;   //!< inclusion flags, mask[i - mask_origin] for entry i
  std::int64_t mask_origin = 0;   //!< entry of mask[0]
  bool pending = false;           //!< ends still to be resolved against a series
  bool start_defaulted = false;
  bool end_defaulted = false;
  const SERIES* fitted = nullptr;  //!< the first series the range was fitted to (named by error 505)

  //! True when entry i (inside start..end) is included.
  bool Included(std::int64_t i) const { return mask == nullptr || mask[i - mask_origin] != 0; }
  void Exclude(std::int64_t i) { mask[i - mask_origin] = 0; }

  //! Defaults for omitted ends (error 513); error 505 when the range starts before entry 1.
  static void Normalize(ESample& s);
  //! Error 505 when the range starts before entry 1 (named by the series it was fitted to).
  static void CheckStart(const ESample& s);
  //! Normalize, then errors 511 and 510.
  static void Check(ESample& s);
  //! Defaults from the series' storage shifted by lag; missing values at defaulted ends trimmed.
  static void FitToSeries(ESample& s, const SERIES* series, std::int64_t lag);
  //! Defaults from and clipping to the series' defined range.
  static void FitToDefined(ESample& s, const SERIES* series);
  //! Excludes entries where the lagged value is missing.
  static void DropMissing(ESample& s, const SERIES* series, std::int64_t lag);
  //! Moves the ends inward past excluded entries; drops a mask that excludes nothing.
  static void TrimExcluded(ESample& s, bool defaulted_only);
  //! Mask from an SMPL formula, else from the global exclusion list.
  static void ApplySmpl(ESample& s, const EntryFormula* formula);
  //! Values of the formula over start..end (mask by mode 0-3); null when it cannot be evaluated.
  static double* EvaluateSeries(ESample& s, const EntryFormula* formula, int mode);
  //! New mask with every entry included (error 511 when end < start).
  static std::int16_t* AllocateMask(ESample& s);
  //! Number of included entries.
  static std::int64_t Count(const ESample& s);
  //! True when some entry is excluded.
  static bool IsMasked(const ESample& s);
  //! The mask in exclusion-list form (ending with 0); empty without a mask.
  static std::vector<std::int64_t> ToExclusionList(const ESample& s);
  //! Mask from an exclusion list; null removes the mask.
  static void FromExclusionList(ESample& s, const std::int64_t* list);
};

}  // namespace quob::language
