// Series editor windows on the desktop: the editors EDIT opens over a DEDIT file's series,
// the workspace series editor, and the editors the series lists open on their items, each a
// document window of the frame's MDI area owned here until it closes. A modal EDIT window
// keeps the program paused until it goes and gives the pause back once.
#pragma once
#include <QPointer>
#include <cstdint>
#include <memory>
#include <vector>

#include "datawindows/editors/qt/series_editor_view.h"
#include "datawindows/editors/ts_edit_document.h"
#include "framework/application.h"
#include "framework/qt/qt_window_system.h"

namespace quob::datafiles {
class Dedit;
}

namespace quob::datawindows {
class EDataDocument;
}

namespace quob::app::qt {

class DesktopSeriesEditors {
 public:
  //! Installs EDIT's window opener, its "Edit Series" chooser for EDIT without names and
  //! the series lists' editor opener while it lives.
  DesktopSeriesEditors(framework::EApplication& application, framework::qt::QtWindowSystem& windows);
  ~DesktopSeriesEditors();
  DesktopSeriesEditors(const DesktopSeriesEditors&) = delete;
  DesktopSeriesEditors& operator=(const DesktopSeriesEditors&) = delete;

  //! User-interface thread: a filled editor in the MDI area, titled by the editor; with
  //! modal the program's pause is taken now and given back when the window goes.
  bool Show(std::unique_ptr<datawindows::TSEditDocument> editor, bool modal);
  //! The workspace series editor on a series by number (-1: a new series).
  bool OpenWorkspaceSeries(std::int64_t number);
  //! An editor on item key of a list (-1: a new series), at an observation.
  bool OpenListItem(datawindows::EDataDocument& list, std::int64_t key, bool read_only, std::int64_t observation);

  std::vector<datawindows::TSEditDocument*> Editors() const;
  datawindows::qt::SeriesEditorView* ViewOf(const datawindows::TSEditDocument* editor) const;

 private:
  struct Shown {
    std::unique_ptr<datawindows::TSEditDocument> editor;
    QPointer<datawindows::qt::SeriesEditorView> view;
    bool modal = false;
  };
  //! The frame closed an editor's window: it goes once the close has returned.
  void Closed(datawindows::TSEditDocument& editor);
  //! A DEDIT file quits or goes: the windows over its series close without a question.
  void CloseEditorsOf(datafiles::Dedit& dedit);
  framework::EApplication& application_;
  framework::qt::QtWindowSystem& windows_;
  std::vector<Shown> shown_;
};

}  // namespace quob::app::qt
