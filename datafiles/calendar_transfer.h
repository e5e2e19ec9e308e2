// Moving values read in one calendar into the entries of another: the transfer modes, the
// comparison of calendars and the weighted accumulation of source values into target entries.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/calendar/calendar.h"

namespace quob::datafiles {

// Transfer modes.
inline constexpr int kTransferPanelsNoDates = -2;  //!< copy without dates between two panels
inline constexpr int kTransferNoDates = -1;        //!< copy without dates: value k to entry first + k - 1
inline constexpr int kTransferSameFrequency = 0;   //!< copy with dates at the same frequency
inline constexpr int kCompactAverage = 1;          //!< AVE
inline constexpr int kCompactGeometric = 2;        //!< GEO
inline constexpr int kCompactSum = 3;              //!< SUM
inline constexpr int kCompactMaximum = 4;          //!< MAX
inline constexpr int kCompactMinimum = 5;          //!< MIN
inline constexpr int kCompactFirst = 6;            //!< FIR
inline constexpr int kCompactLast = 7;             //!< LAS
inline constexpr int kCompactSelect = 8;           //!< SELECT: the n-th source entry of each target entry
inline constexpr int kTransferExpand = 9;          //!< expansion to a higher frequency

//! 0 same frequency, 1 a more frequent, 9 a less frequent, -1 one is undated (-2 both panels).
int CompareCalendarFrequency(const runtime::ECalendar& a, const runtime::ECalendar& b);
//! 0 when both calendars are dated, else -2 for two panels and -1.
int CompareCalendarKinds(const runtime::ECalendar& a, const runtime::ECalendar& b);
//! The transfer mode from source to target; a more frequent source takes the compaction method.
int ChooseTransferMode(const runtime::ECalendar& source, const runtime::ECalendar& target,
                       int compaction_method);
//! The verbose line that tells the mode chosen ("Compact from ... to ...\n").
void DescribeTransfer(char* buffer, std::size_t size, int mode, std::int64_t selected,
                      const runtime::ECalendar& source, const runtime::ECalendar& target);

//! The running accumulation of one series into one target entry.
struct TransferAccumulator {
  double value;        //!< the source value just read
  double accumulated;  //!< missing while nothing is accumulated
  double weight;       //!< -1: a geometric average spoiled by a non-positive value
  bool skipped;        //!< the target did not bind the series
};
//! An empty accumulator: value and accumulated missing, weight 0, not skipped.
TransferAccumulator NewTransferAccumulator();

//! Where a source entry lies: its panel individual (or sub-period) and its date.
struct SourcePoint {
  std::int64_t individual = 1;
  runtime::EDate date;
  std::int64_t entry = 1;  //!< the entry number in its own calendar
};
//! Individual and date of entry n of a calendar (panel and intraday entries taken apart).
SourcePoint EntryPoint(const runtime::ECalendar& calendar, std::int64_t n);

//! What the accumulation needs of the entries it stores into.
class TransferEntries {
 public:
  virtual ~TransferEntries() = default;
  //! Target entry n lies within the target range.
  virtual bool HasEntry(std::int64_t n) = 0;
  //! Target entry n is excluded by the sample.
  virtual bool EntryExcluded(std::int64_t) { return false; }
  //! Stores a finished value at target entry n.
  virtual void StoreValue(std::int64_t n, double value) = 0;
  //! The target's range is bounded: entries wholly before a value are passed over one by one
  //! and receive their (missing) store; otherwise the walk jumps straight to the value.
  virtual bool RangeKnown() { return false; }
};

//! The fixed settings of one series' transfer.
struct TransferSettings {
  int mode = kTransferNoDates;
  std::int64_t selected = 1;  //!< n of SELECT
  const runtime::ECalendar* source = nullptr;
  const runtime::ECalendar* target = nullptr;
};

//! Adds one source value (in the accumulator's value) into the target entries it overlaps,
//! from entry start on; answers the target entry the next value starts at. The walk never
//! passes the last entry the value can overlap (error 1838 when the calendars cannot be related).
std::int64_t AccumulateValue(TransferEntries& entries, const TransferSettings& settings,
                             const SourcePoint& source, std::int64_t start,
                             TransferAccumulator& accumulator);
//! Finishes the accumulated value (average, geometric mean) and stores it at the entry.
void StoreAccumulated(TransferEntries& entries, const TransferSettings& settings, std::int64_t entry,
                      TransferAccumulator& accumulator);
//! The entry of the target calendar that holds entry n of the source.
std::int64_t TargetEntryOf(std::int64_t n, const runtime::ECalendar& source,
                           const runtime::ECalendar& target);

}  // namespace quob::datafiles
