// The document of a series-editing window on a DEDIT entry: loading the entry into the
// editable buffer and saving the buffer back into the entry (nothing reaches the file
// before SAVE). The window itself is built on this model.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "datafiles/dedit/dedit.h"
#include "datafiles/dedit/dialog_operations.h"
#include "runtime/calendar/calendar.h"

namespace quob::datafiles {

inline constexpr int kNotifyDeditClosed = 1031;  //!< QUIT: the windows of the DEDIT file close
inline constexpr int kCommandSave = 10006;       //!< the window's Save command

//! The program's pause count (raised while a MODAL window exists).
int& EditPauseCount();

class DeditEditDocument {
 public:
  //! A new-series request: the start date and frequency of a new series; false cancels.
  using NewSeriesRequest = bool (*)(runtime::ECalendar& calendar);

  DeditEditDocument(Dedit& dedit, bool modal);
  ~DeditEditDocument();
  DeditEditDocument(const DeditEditDocument&) = delete;
  DeditEditDocument& operator=(const DeditEditDocument&) = delete;

  //! Loads the named series (a new one after "Series %s\nis not on File. Create?");
  //! true when the window shows a series.
  bool OpenSeries(const char* name, NewSeriesRequest new_series);
  //! Command 10006: the buffer's entries first..last into the entry; true.
  bool Save();
  //! A notification; true when the window is to be deleted (1031 for its DEDIT file).
  bool Notify(int code, const void* argument) const;
  //! When the window closes (once; later calls do nothing): a new series never given values
  //! leaves the file.
  void CloseHook();
  //! The window's title: the series name, " from " and the file name.
  std::string Title() const;

  DeditSeries* Series() const { return entry_; }
  std::vector<double> values;  //!< the editable buffer, window entries 1..n
  std::int64_t first = 1;      //!< first edited entry
  std::int64_t last = 0;       //!< last edited entry
  runtime::ECalendar calendar; //!< the window's calendar

 private:
  void StartLoading();
  void LowerPause();

  Dedit* dedit_;
  DeditSeries* entry_ = nullptr;
  bool modal_;
  bool closed_ = false;
};

//! The names of the DEDIT entries that are not deleted, in list order (18-byte slots).
class DeditSeriesList : public EList {
 public:
  explicit DeditSeriesList(const Dedit& dedit);
};

//! EDIT: one window per valid name (an invalid one gets the alert "%s is not a valid
//! name"); without names, the name the desktop's chooser gives (none: cancelled). A batch
//! run opens no window and says so (warning 4551).
void EditDeditSeries(const std::vector<std::string>& names, bool modal);

//! The desktop's series editor on a series of the DEDIT file, called on the interpreter
//! thread; without one (or without an interpreter thread) EDIT warns as in a batch run.
using DeditEditorOpener = std::function<void(Dedit& dedit, const std::string& name, bool modal)>;
void SetDeditEditorOpener(DeditEditorOpener opener);

//! The desktop's choice of one series of the DEDIT file when EDIT names none, called on
//! the interpreter thread; false when the user cancelled.
using DeditNameChooser = std::function<bool(Dedit& dedit, std::string& name)>;
void SetDeditNameChooser(DeditNameChooser chooser);

}  // namespace quob::datafiles
