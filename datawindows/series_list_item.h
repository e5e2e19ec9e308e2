// The record of one listed series and the undo records of list edits.
#pragma once
#include <cstdint>

#include "runtime/calendar/calendar.h"

namespace quob::datawindows {

// Change flags of an item.
inline constexpr std::int32_t kHeaderChanged = 1;
inline constexpr std::int32_t kValuesChanged = 2;
inline constexpr std::int32_t kNewItem = 4;
inline constexpr std::int32_t kDeletedItem = 8;

// Undo record kinds.
inline constexpr std::uint32_t kUndoItemRepaint = 1;  //!< a SeriesEditRecord, lines repainted
inline constexpr std::uint32_t kUndoFlags = 2;        //!< a FlagRecord
inline constexpr std::uint32_t kUndoItemQuiet = 3;    //!< a SeriesEditRecord, no repaint

//! One series header of a list; a plain record copied into the undo buffer as bytes.
struct SeriesListItem {
  char name[32] = {};                 //!< up to 16 characters, upper case
  std::int32_t comment_count = 0;     //!< 0, 1 or 2
  char comments[2][81] = {};
  runtime::ECalendar calendar;
  std::int64_t count = 0;             //!< observations
  const double* loaded_values = nullptr;  //!< values fetched for the operation at hand (not owned)
  std::int64_t source_position = 0;   //!< where the derived window finds the values (0: made here)
  const double* own_values = nullptr; //!< values the list owns (null: at the source)
  std::int64_t key = 0;               //!< 1-based place in the item table
  std::int32_t flags = 0;

  //! The first comment line, or "" without one.
  const char* FirstComment() const { return comment_count > 0 ? comments[0] : ""; }
  //! Sets the name (16 characters, upper-cased).
  void SetName(const char* text);
  //! Sets both lines (80 characters each) and counts them: 2 when line 2 is not empty, else
  //! 1 when line 1 is not empty, else 0.
  void SetComments(const char* line1, const char* line2);
};

//! The undo record of one changed item.
struct SeriesEditRecord {
  std::int64_t key = 0;
  SeriesListItem before;
  SeriesListItem after;
};

//! The undo record of a flag change.
struct FlagRecord {
  std::int64_t key = 0;
  std::int32_t before = 0;
  std::int32_t after = 0;
};

//! Key 0, empty halves with the default calendar (class 0, frequency 1, 2000:1, day number 1).
void InitSeriesEditRecord(SeriesEditRecord& record);

}  // namespace quob::datawindows
