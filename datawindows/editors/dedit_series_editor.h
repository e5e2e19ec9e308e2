// The window of the EDIT instruction: the series editor over one series of the DEDIT file,
// loaded and saved by the DEDIT document model (nothing reaches the file before SAVE).
#pragma once
#include "datafiles/dedit/dedit_edit_document.h"
#include "datawindows/editors/ts_edit_document.h"

namespace quob::datawindows {

class DeditSeriesEditor : public TSEditDocument {
 public:
  DeditSeriesEditor(datafiles::Dedit& dedit, bool modal) : model_(dedit, modal) {}
  ~DeditSeriesEditor() override { model_.CloseHook(); }

  //! Loads the named series (a new one after the question and the start date); true when
  //! the window shows a series.
  bool OpenSeries(const char* name, datafiles::DeditEditDocument::NewSeriesRequest new_series);
  void FetchValues(double* values, std::int64_t count) override;
  //! The window's values and calendar into the DEDIT entry; true.
  bool Save() override;
  std::string GetSourceName() const override;
  datafiles::DeditEditDocument& Model() { return model_; }

 private:
  datafiles::DeditEditDocument model_;
};

}  // namespace quob::datawindows
