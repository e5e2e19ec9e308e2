// The data manager's data-file window: the native data-file window with the state its menu
// rules read, and the series the window's Scatter plots against.
#pragma once
#include <cstdint>

#include "datamanager/menu_states.h"
#include "datawindows/native_data_document.h"

namespace quob::datamanager {

class QUOBFileDocument : public datawindows::QUOBDataDocument {
 public:
  //! A selection, writability and whether Set X for Scatter was used.
  FileWindowState MenuState() const;
  //! Set X for Scatter: the first selected series becomes the X series; false without a
  //! selection.
  bool SetScatterX();
  //! The X series' key (0: none chosen).
  std::int64_t ScatterX() const { return scatter_x_; }

 private:
  std::int64_t scatter_x_ = 0;
};

}  // namespace quob::datamanager
