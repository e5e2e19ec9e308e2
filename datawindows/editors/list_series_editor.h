// The series editor opened from a series list: one item's values and calendar read from the
// list, saved back into it as one "Series Edit" step (a new item named by the rename dialog
// first). The editor is the list's child, so the list closes it before it goes.
#pragma once
#include <cstdint>

#include "datawindows/editors/ts_edit_document.h"

namespace quob::datawindows {

class EDataDocument;

class ListSeriesEditor : public TSEditDocument {
 public:
  //! Item key of the list (-1: a new series), browse only when read_only.
  ListSeriesEditor(EDataDocument& list, std::int64_t key, bool read_only);

  //! Reads the item (nothing for a new one) and fills the window.
  void Load();
  void FetchValues(double* values, std::int64_t count) override;
  //! The window's values into the list; false when the list refused them or naming was cancelled.
  bool Save() override;
  std::int64_t Key() const { return key_; }

 private:
  EDataDocument& list_;
  std::int64_t key_;
};

}  // namespace quob::datawindows
