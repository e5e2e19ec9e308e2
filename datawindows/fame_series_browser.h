// The FAME browser: a read-only series list of every series of a FAME database, a local file
// or a database on a FAME server, whose values are read from the database when an operation
// needs them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "datawindows/reader_series_browser.h"
#include "runtime/units/unit.h"
#include "services/fame_reader.h"

namespace quob::datawindows {

//! The unit that carries the database name for the reader; a base before the reader's, so
//! that it outlives the reader, which closes the database and the connection when it goes.
struct FAMEDatabaseUnit {
  runtime::UNIT unit_{"FAME DB"};
};

class FAMESeriesBrowser : private FAMEDatabaseUnit, public ReaderSeriesBrowser<services::DataFAME> {
 public:
  //! Lists the database (a file when local, else a database over the FAMESERVER connection);
  //! a FAME failure raises error 1901 out of the constructor.
  FAMESeriesBrowser(const std::string& database, bool local);

  //! Opens the database again and lists every series whose information can be read.
  bool LoadItems() override;

 protected:
  //! FAME selects a series by its full name.
  std::string SelectionName() override { return reader_.SeriesName(); }
};

//! "Fame database...": the source dialog (and for a server user without a stored password
//! the password question), then the browser titled "FAME - Main Categories"; a FAME failure
//! is its alert and no window.
void RunFAMEBrowser();

}  // namespace quob::datawindows
