// The Haver browser: a read-only series list of every series of the Haver database named by
// unit HAVER or the setting HAVER, whose values are read when an operation needs them.
#pragma once
#include "datawindows/reader_series_browser.h"
#include "services/haver_reader.h"

namespace quob::datawindows {

class DLXSeriesBrowser : public ReaderSeriesBrowser<services::DataDLX> {
 public:
  //! Opens the database (an alert when it does not) and lists it.
  DLXSeriesBrowser();
  ~DLXSeriesBrowser() override;
  bool Opened() const { return opened_; }

  //! Every series whose information can be read.
  bool LoadItems() override;

 private:
  bool opened_ = false;
};

//! "Haver DLX database...": the browser titled "DLX - Main Categories", or no window when the
//! database does not open.
void RunDLXBrowser();

}  // namespace quob::datawindows
