/*
 * Opens series editors in document windows for items of a data list and removes them when they
 * close. The lists reach OpenListItem through a plain function and g_editors, so one
 * SeriesEditorWindows serves at a time. Each Shown entry owns its editor, while the sub-window
 * holds the view, which reads the editor and must be deleted before it.
 */
#include "datamanager/qt/series_editor_windows.h"

#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>

#include "datawindows/editors/list_series_editor.h"
#include "datawindows/series_editor_glue.h"
#include "framework/qt/document_subwindow.h"

namespace quob::datamanager::qt {

namespace dw = datawindows;

namespace {
SeriesEditorWindows* g_editors = nullptr;

bool OpenFromList(dw::EDataDocument& list, std::int64_t key, bool read_only, std::int64_t observation) {
  return g_editors != nullptr && g_editors->OpenListItem(list, key, read_only, observation);
}
}  // namespace

SeriesEditorWindows::SeriesEditorWindows(framework::EApplication& application, framework::qt::QtWindowSystem& windows)
    : application_(application), windows_(windows) {
  g_editors = this;
  dw::SetSeriesEditorOpener(&OpenFromList);
}

SeriesEditorWindows::~SeriesEditorWindows() {
  dw::SetSeriesEditorOpener(nullptr);
  g_editors = nullptr;
  // The callbacks go first, so nothing calls back into this object during the teardown. A view Qt
  // has already deleted reads as null here, and deleting null does nothing.
  for (Shown& s : shown_) {
    s.editor->closed = nullptr;
    s.editor->steps_changed = nullptr;
    application_.RemoveDocument(s.editor.get());
    delete s.view.data();  // before the editor its grid reads
  }
  shown_.clear();
}

bool SeriesEditorWindows::OpenListItem(dw::EDataDocument& list, std::int64_t key, bool read_only,
                                       std::int64_t observation) {
  auto editor = std::make_unique<dw::ListSeriesEditor>(list, key, read_only);
  editor->Load();
  // An observation of 0 or less leaves the position as loaded; one past the end goes to the last,
  // so 50 with a Last of 40 moves to 40.
  if (observation > 0) editor->MoveToEntry(std::min(observation, editor->Last()), false);
  dw::TSEditDocument* made = editor.get();
  made->LayOut(1);  // the calendar's row length at once; the grid lays it out again when shown
  if (!windows_.MakeDocumentWindow(made, false)) return false;
  QMdiSubWindow* sub = windows_.WindowOf(made);
  auto* view = new dw::qt::SeriesEditorView(nullptr, *made);
  framework::qt::ReplaceCanvas(*sub, view);
  const std::string title = made->Title();
  made->SetTitle(title);
  windows_.SetCaption(made, title);
  made->closed = [this](dw::TSEditDocument& e) { Closed(e); };
  // The step is recorded before the change it records: the view reloads once it is made.
  made->steps_changed = [view] { QTimer::singleShot(0, view, [view] { view->Reload(); }); };
  application_.AddDocument(made);
  shown_.push_back({std::move(editor), view});
  sub->show();
  application_.ActivateDocument(made);
  view->setFocus();
  return true;
}

void SeriesEditorWindows::Closed(dw::TSEditDocument& editor) {
  auto found = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.editor.get() == &editor; });
  if (found == shown_.end()) return;
  application_.RemoveDocument(&editor);
  // Ownership leaves the entry before the erase, because the editor's Close is still on the call
  // stack; the view pointer is copied for the same later deletion.
  dw::TSEditDocument* gone = found->editor.release();
  QPointer<dw::qt::SeriesEditorView> view = found->view;
  shown_.erase(found);
  gone->closed = nullptr;
  gone->steps_changed = nullptr;
  windows_.Post([gone, view] {  // the frame is still inside the editor's Close
    delete view.data();
    delete gone;
  });
}

// Every opened editor is activated in turn, so with three keys the third ends up in front. An
// empty selection opens nothing.
void EditSelectedSeries(SeriesEditorWindows& editors, dw::EDataDocument& list) {
  for (std::int64_t key : list.SelectedKeys()) editors.OpenListItem(list, key, list.IsReadOnly(), 0);
}

}  // namespace quob::datamanager::qt
