#include "app/qt/desktop_series_editors.h"

#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <string>

#include "app/runs/run_control.h"
#include "datafiles/dedit/dedit_edit_document.h"
#include "datawindows/dialogs/edit_series_dialog.h"
#include "datawindows/dialogs/rename_dialog.h"
#include "datawindows/dialogs/start_date_dialog.h"
#include "datawindows/editors/dedit_series_editor.h"
#include "datawindows/editors/list_series_editor.h"
#include "datawindows/editors/workspace_series_editor.h"
#include "datawindows/series_editor_glue.h"
#include "datawindows/workspace_series_list.h"
#include "framework/dialogs/message_boxes.h"
#include "framework/qt/document_subwindow.h"
#include "framework/ui_request.h"
#include "interpreter/reader/interpreter_state.h"

namespace quob::app::qt {

namespace dw = datawindows;

namespace {

DesktopSeriesEditors* g_desktop = nullptr;

bool OpenFromList(dw::EDataDocument& list, std::int64_t key, bool read_only, std::int64_t observation) {
  return g_desktop != nullptr && g_desktop->OpenListItem(list, key, read_only, observation);
}

// A new series of the DEDIT file: its start date and frequency from the start date dialog.
bool AskStartDate(runtime::ECalendar& calendar) { return dw::RunStartDateDialog("", calendar, false); }

// EDIT's "Series %s is not on File. Create?", asked on the user-interface thread.
int AskCreate(const char* text, bool default_yes) { return framework::dialogs::AskYesNo(text, default_yes) ? 1 : 0; }

void GiveBackPause() {
  std::atomic<int>& pause = interp::GetInterpreterState().pause_count;
  int now = pause.load();
  while (now > 0 && !pause.compare_exchange_weak(now, now - 1)) {
  }
}

}  // namespace

DesktopSeriesEditors::DesktopSeriesEditors(framework::EApplication& application, framework::qt::QtWindowSystem& windows)
    : application_(application), windows_(windows) {
  g_desktop = this;
  dw::SetSeriesEditorOpener(&OpenFromList);
  // Saving a new workspace series names it in the "Rename" dialog first.
  dw::SetSeriesNameDialog([](dw::SeriesNaming& naming) {
    dw::RegisterRenameDescription();
    dw::SeriesListItem item;
    dw::RenameDialogClass dialog(item, nullptr);
    if (dialog.RunModal() != 1) return false;
    naming.name = item.name;
    naming.comment_count = item.comment_count;
    for (int i = 0; i < 2; ++i) naming.comments[i] = item.comments[i];
    return true;
  });
  // EDIT runs on the interpreter thread: its windows are made here, the program waiting.
  datafiles::SetDeditEditorOpener([this](datafiles::Dedit& dedit, const std::string& name, bool modal) {
    framework::SendUiRequest({[&] {
                                auto editor = std::make_unique<dw::DeditSeriesEditor>(dedit, modal);
                                // A name the file lacks asks whether to create it, then its dates.
                                datafiles::DeditQuestion kept = datafiles::DeditQuestionHook();
                                datafiles::DeditQuestionHook() = &AskCreate;
                                const bool opened = editor->OpenSeries(name.c_str(), &AskStartDate);
                                datafiles::DeditQuestionHook() = kept;
                                if (opened) Show(std::move(editor), modal);
                              },
                              framework::UiRequestMode::kBlocking});
  });
  // EDIT without names: the "Edit Series" dialog, the program waiting for its answer.
  datafiles::SetDeditNameChooser([](datafiles::Dedit& dedit, std::string& name) {
    bool chosen = false;
    framework::SendUiRequest(
        {[&] { chosen = dw::RunEditSeriesDialog(dedit, name); }, framework::UiRequestMode::kBlocking});
    return chosen;
  });
  datafiles::SetDeditClosingHook([this](datafiles::Dedit& dedit) {
    framework::SendUiRequest({[&] { CloseEditorsOf(dedit); }, framework::UiRequestMode::kBlocking});
  });
}

DesktopSeriesEditors::~DesktopSeriesEditors() {
  datafiles::SetDeditClosingHook(nullptr);
  datafiles::SetDeditNameChooser(nullptr);
  datafiles::SetDeditEditorOpener(nullptr);
  dw::SetSeriesNameDialog(nullptr);
  dw::SetSeriesEditorOpener(nullptr);
  g_desktop = nullptr;
  for (Shown& s : shown_) {
    s.editor->closed = nullptr;
    s.editor->steps_changed = nullptr;
    s.editor->layout_changed = nullptr;
    application_.RemoveDocument(s.editor.get());
    delete s.view.data();  // before the editor its grid reads
    if (s.modal) GiveBackPause();
  }
  shown_.clear();
}

bool DesktopSeriesEditors::Show(std::unique_ptr<dw::TSEditDocument> editor, bool modal) {
  dw::TSEditDocument* made = editor.get();
  made->LayOut(1);  // the calendar's row length at once; the grid lays it out again when shown
  if (!windows_.MakeDocumentWindow(made, application_.Documents().empty())) return false;
  QMdiSubWindow* sub = windows_.WindowOf(made);
  auto* view = new dw::qt::SeriesEditorView(nullptr, *made);
  framework::qt::ReplaceCanvas(*sub, view);
  const std::string title = made->Title();
  made->SetTitle(title);
  windows_.SetCaption(made, title);
  made->closed = [this](dw::TSEditDocument& e) { Closed(e); };
  // The step is recorded before the change it records: the view reloads once it is made.
  made->steps_changed = [view] { QTimer::singleShot(0, view, [view] { view->Reload(); }); };
  made->layout_changed = [view] { view->Relayout(); };
  application_.AddDocument(made);
  shown_.push_back({std::move(editor), view, modal});
  sub->show();
  application_.ActivateDocument(made);
  view->setFocus();
  if (modal) {
    ++interp::GetInterpreterState().pause_count;
    runs::ShowPaused();
  }
  return true;
}

bool DesktopSeriesEditors::OpenWorkspaceSeries(std::int64_t number) {
  auto editor = std::make_unique<dw::QUOBTSEditDocument>();
  if (!editor->LoadSeries(number)) return false;
  editor->InitValues();
  return Show(std::move(editor), false);
}

bool DesktopSeriesEditors::OpenListItem(dw::EDataDocument& list, std::int64_t key, bool read_only, std::int64_t observation) {
  // The workspace list's items are workspace series: the workspace series editor edits them.
  if (dynamic_cast<dw::QUOBSeriesList*>(&list) != nullptr && !read_only)
    return OpenWorkspaceSeries(key > 0 && key <= list.ItemCount() ? list.Item(key).source_position : -1);
  auto editor = std::make_unique<dw::ListSeriesEditor>(list, key, read_only);
  editor->Load();
  if (observation > 0) editor->MoveToEntry(std::min(observation, editor->Last()), false);
  return Show(std::move(editor), false);
}

std::vector<dw::TSEditDocument*> DesktopSeriesEditors::Editors() const {
  std::vector<dw::TSEditDocument*> out;
  for (const Shown& s : shown_) out.push_back(s.editor.get());
  return out;
}

dw::qt::SeriesEditorView* DesktopSeriesEditors::ViewOf(const dw::TSEditDocument* editor) const {
  for (const Shown& s : shown_)
    if (s.editor.get() == editor) return s.view.data();
  return nullptr;
}

void DesktopSeriesEditors::Closed(dw::TSEditDocument& editor) {
  auto found = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.editor.get() == &editor; });
  if (found == shown_.end()) return;
  // A close the editor asked for itself (Save and close, code 99) leaves the lists and the frame too.
  application_.RemoveDocument(&editor);
  // The frame is still inside the editor's Close: it goes after that returns.
  dw::TSEditDocument* gone = found->editor.release();
  QPointer<dw::qt::SeriesEditorView> view = found->view;
  const bool modal = found->modal;
  shown_.erase(found);
  gone->closed = nullptr;
  gone->steps_changed = nullptr;
  gone->layout_changed = nullptr;
  // The window's close reaches the DEDIT file now: by the time the editor is deleted a QUIT,
  // a new DEDIT or a reset may have freed the file.
  if (auto* dedit_editor = dynamic_cast<dw::DeditSeriesEditor*>(gone)) dedit_editor->Model().CloseHook();
  windows_.Post([gone, view, modal] {
    delete view.data();
    delete gone;
    if (!modal) return;
    GiveBackPause();
    runs::PauseReleased();
  });
}

void DesktopSeriesEditors::CloseEditorsOf(datafiles::Dedit& dedit) {
  for (std::size_t k = shown_.size(); k-- > 0;) {
    auto* editor = dynamic_cast<dw::DeditSeriesEditor*>(shown_[k].editor.get());
    if (editor == nullptr || !editor->Model().Notify(datafiles::kNotifyDeditClosed, &dedit)) continue;
    Shown gone = std::move(shown_[k]);
    shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(k));
    gone.editor->closed = nullptr;
    gone.editor->steps_changed = nullptr;
    gone.editor->layout_changed = nullptr;
    gone.editor->CloseRequest();
    application_.RemoveDocument(gone.editor.get());  // its sub-window closes
    delete gone.view.data();
    gone.editor.reset();  // a new series never given values leaves the file now, while it exists
    if (gone.modal) {
      GiveBackPause();
      runs::PauseReleased();
    }
  }
}

}  // namespace quob::app::qt
