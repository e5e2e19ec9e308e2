// The series editor bound to a SERIES of the workspace: loaded from the series' defined
// range under the working calendar, saved back exactly as the window shows it, a new
// series named through the "Rename" dialog first.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "datawindows/editors/ts_edit_document.h"

namespace quob::datawindows {

//! What the "Rename" dialog gives: the name and up to two comment lines.
struct SeriesNaming {
  std::string name;
  int comment_count = 0;
  std::string comments[2];
};

//! The "Rename" dialog's check of what was typed: the name (at most 16 characters,
//! required, upper-cased) and the comment lines (at most 80 characters each). False with
//! the name's message, the dialog staying open.
bool ValidateSeriesNaming(const std::string& name, const std::string& line1, const std::string& line2,
                          SeriesNaming& naming, std::string& message);

//! Runs the "Rename" dialog on a record; false when cancelled.
using SeriesNameDialog = std::function<bool(SeriesNaming& naming)>;
void SetSeriesNameDialog(SeriesNameDialog dialog);

//! The comment lines of workspace series named by this editor, by series number (a reset
//! of the workspace empties them).
const SeriesNaming* WorkspaceSeriesComments(std::int64_t number);

class QUOBTSEditDocument : public TSEditDocument {
 public:
  QUOBTSEditDocument() = default;

  //! The series of the number, or a new one (-1); false when the series cannot be read.
  bool LoadSeries(std::int64_t number);
  void FetchValues(double* values, std::int64_t count) override;
  //! Writes the window's values into the series (naming a new one first). False when the
  //! naming was cancelled, a program is running, or the series is gone ("Clear Memory"
  //! while the window was open): then nothing is written.
  bool Save() override;
  const char* NewNamePattern() const override { return "NewSeries%02d"; }
  //! Save is greyed while a program runs, and enabled when it ends or pauses.
  bool SaveEnabled() const;
  void UpdateOwnMenus() override;
  std::int64_t SeriesNumber() const { return number_; }
  //! The window's first entry's entry in the working calendar.
  std::int64_t TargetStart() const;

 private:
  std::int64_t number_ = -1;
  std::int64_t loaded_first_ = 1, loaded_last_ = 1;
  std::uint64_t generation_ = 0;  //!< the symbol table's generation when the series was taken
};

}  // namespace quob::datawindows
