// The FAME browser: a read-only series list of every series of a FAME database, a local file
// or a database on a FAME server, whose values are read from the database when an operation
// needs them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "datawindows/data_document.h"
#include "runtime/units/unit.h"
#include "services/fame_reader.h"

namespace quob::datawindows {

class FAMESeriesBrowser : public EDataDocument {
 public:
  //! Lists the database (a file when local, else a database over the FAMESERVER connection);
  //! a FAME failure raises error 1901 out of the constructor.
  FAMESeriesBrowser(const std::string& database, bool local);

  //! Opens the database again and lists every series whose information can be read.
  bool LoadItems() override;
  //! The series' values from the database, missing past its end.
  void FetchValues(std::int64_t key, std::int64_t n, double* out) override;

 private:
  runtime::UNIT unit_{"FAME DB"};  // carries the database name for the reader
  services::DataFAME reader_;      // closes the database and the connection quietly when it goes
  std::vector<std::string> names_; // FAME's full names, by source position
};

//! "Fame database...": the source dialog (and for a server user without a stored password
//! the password question), then the browser titled "FAME - Main Categories"; a FAME failure
//! is its alert and no window.
void RunFAMEBrowser();

}  // namespace quob::datawindows
