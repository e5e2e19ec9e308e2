// The data manager's series editors: an editor on an item of a data-file window's list, in a
// document window of the frame (Series "Edit", Create, a double click on a line).
#pragma once
#include <QPointer>
#include <cstdint>
#include <memory>
#include <vector>

#include "datawindows/data_document.h"
#include "datawindows/editors/qt/series_editor_view.h"
#include "datawindows/editors/ts_edit_document.h"
#include "framework/application.h"
#include "framework/qt/qt_window_system.h"

namespace quob::datamanager::qt {

class SeriesEditorWindows {
 public:
  //! Installs the series lists' editor opener while it lives.
  SeriesEditorWindows(framework::EApplication& application, framework::qt::QtWindowSystem& windows);
  ~SeriesEditorWindows();
  SeriesEditorWindows(const SeriesEditorWindows&) = delete;
  SeriesEditorWindows& operator=(const SeriesEditorWindows&) = delete;

  //! An editor on item key of the list (-1: a new series) at an observation, activated.
  bool OpenListItem(datawindows::EDataDocument& list, std::int64_t key, bool read_only, std::int64_t observation);
  std::size_t Count() const { return shown_.size(); }

 private:
  struct Shown {
    std::unique_ptr<datawindows::TSEditDocument> editor;
    QPointer<datawindows::qt::SeriesEditorView> view;
  };
  //! The frame closed an editor's window: it goes once the close has returned.
  void Closed(datawindows::TSEditDocument& editor);
  framework::EApplication& application_;
  framework::qt::QtWindowSystem& windows_;
  std::vector<Shown> shown_;
};

//! Series "Edit": one editor per selected line of the list, in list order, the last active.
void EditSelectedSeries(SeriesEditorWindows& editors, datawindows::EDataDocument& list);

}  // namespace quob::datamanager::qt
