// The chooser backend on one non-native QFileDialog: files to open or save, and folders.
// The classic extension check and the folder check run when the user accepts.
#pragma once
#include "framework/choosers/file_choosers.h"

namespace quob::framework::choosers::qt {

class QtChooserBackend : public ChooserBackend {
 public:
  bool Choose(const ChooserRequest& request, ChooserAnswer& answer) override;
};

//! Installs the Qt backend as the choosers' backend.
void InstallQtChoosers();

}  // namespace quob::framework::choosers::qt
