// The FAME browser over the FAME reader: the list from one scan of the database, each
// series' values read again by name when an operation needs them.
#include "datawindows/fame_series_browser.h"

#include <algorithm>
#include <memory>

#include "datawindows/series_window_shower.h"
#include "framework/ui_request.h"
#include "runtime/text/string_utils.h"
#include "services/dialogs/fame_connection.h"
#include "services/dialogs/fame_doc_dialog.h"
#include "services/dialogs/fame_password_dialog.h"

namespace quob::datawindows {

FAMESeriesBrowser::FAMESeriesBrowser(const std::string& database, bool local) {
  SetReadOnly(true);
  runtime::CopyStringN(unit_.file_name, database.c_str(), sizeof unit_.file_name - 1);
  if (!local) {
    // The connection text holds the password: it is wiped once the connection is open.
    std::string connection = services::dialogs::FameConnectionText();
    try {
      reader_.SetConnection(connection.c_str());
    } catch (...) {
      std::fill(connection.begin(), connection.end(), '\0');
      throw;
    }
    std::fill(connection.begin(), connection.end(), '\0');
  }
  reader_.SetUnit(&unit_);
  ReloadList(true);
}

bool FAMESeriesBrowser::LoadItems() {
  reader_.target = this;  // a target that wants every series
  names_.clear();
  if (!reader_.Open()) return false;
  ListSeries();
  return true;
}

void RunFAMEBrowser() {
  std::string name;
  if (!services::dialogs::RunFameSetupDialog(name)) return;
  const bool local = services::dialogs::LastFameSourceMode() == 0;
  // A user without a stored password is asked for it; Cancel opens nothing.
  if (!local && !services::dialogs::AskMissingFamePassword()) return;
  std::unique_ptr<FAMESeriesBrowser> browser;
  // A FAME failure's alert was shown when it was raised; no window then.
  framework::RunTrapped([&] { browser = std::make_unique<FAMESeriesBrowser>(name, local); });
  if (browser != nullptr) ShowSeriesWindow(std::move(browser), "FAME - Main Categories");
}

}  // namespace quob::datawindows
