/*
 * Shows a project's rows in a scrolling list and turns keys and clicks into calls on the project
 * model. The list holds no rows itself: GetLine asks the model for text and selection, while
 * clicks and the focus line are written back to it. The base list leaves mouse_state at 2 when a
 * line is activated, and the handlers here then open that line. Refresh has to follow a change of
 * rows, or the scroll range keeps the old count.
 */
#include "app/projects/qt/project_list_view.h"

#include <algorithm>
#include <cstring>

#include "framework/application.h"
#include "framework/qt/document_view.h"

namespace quob::projects {

namespace fl = framework::lists;

ProjectListZone::ProjectListZone(QUOBProjectDocument& project)
    : EScrollList(fl::kAcceptOnEnter | fl::kClickKeeps), project_(project) {
  // Filename and Type take stops; the comment runs over the rest of the line.
  tab_stops.AddTabStop('M', 16, 0);
  tab_stops.AddTabStop('M', 12, 0);
  tab_stops.AddTabStop('M', 40, fl::kStopFromOffset);
}

// strncpy writes no terminator when the source fills the space, so the last byte is set by hand.
void ProjectListZone::GetHeaderText(char* buffer) const {
  std::strncpy(buffer, QUOBProjectDocument::HeaderText(), fl::kLineBufferSize - 1);
  buffer[fl::kLineBufferSize - 1] = 0;
}

// The text buffer must hold kLineBufferSize bytes; a longer row is cut. Outside the rows nothing
// is written.
bool ProjectListZone::GetLine(std::int64_t line, char* text, bool& selected) {
  if (line < 0 || line >= LineCount()) return false;
  const std::string row = project_.RowText(line);
  const std::size_t n = std::min(row.size(), static_cast<std::size_t>(fl::kLineBufferSize - 1));
  std::memcpy(text, row.data(), n);
  text[n] = 0;
  selected = project_.IsSelected(line);
  return true;
}

void ProjectListZone::OpenFocusLine() {
  mouse_state = 0;  // one activation opens the item once
  project_.OpenItem(static_cast<long>(CurrentLine()));
  if (framework::EApplication* app = framework::EApplication::Current()) app->UpdateAll();
}

// The base moves the focus first, so the model has the new line before anything opens.
bool ProjectListZone::OnKey(int message, int key, bool is_key_down) {
  EScrollList::OnKey(message, key, is_key_down);
  project_.focus_line = CurrentLine();
  if (mouse_state == 2) OpenFocusLine();
  return true;
}

bool ProjectListZone::OnMouse(int phase, int keys, framework::display::ZonePoint point) {
  if (phase == framework::display::kMouseDown) {
    mouse_state = 0;
    const std::int64_t line = LineFromPoint(point);
    // The model keeps the selection the commands act on.
    if (line >= 0 && line < LineCount()) project_.ClickLine(line, keys, false);
  }
  if (!EScrollList::OnMouse(phase, keys, point)) return false;
  if (mouse_state == 2) OpenFocusLine();
  InvalidateView();
  return true;
}

void ProjectListZone::OnReady() {
  MeasureFont();
  // The extent is the last line's index: 4 for five rows, -1 for none.
  vertical.SetExtent(LineCount() - 1);
  EScrollList::OnReady();
}

int ProjectListZone::OnSize() {
  size_pending = false;
  Relayout();
  return 0;
}

void ProjectListZone::Refresh() {
  // The range is set even before the list is ready; layout and repainting need a ready list.
  vertical.EScrollObject::Init(LineCount() - 1, 0);
  if (!IsReady()) return;
  Layout(GetClientRect());
  vertical.ClampFocus();
  InvalidateView();
}

QWidget* QtProjectDocument::MakeView(QWidget* parent) {
  // The view keeps pointers into list_, so it must be deleted before this document.
  auto* view = new framework::qt::DocumentView(list_, nullptr, &list_.vertical, parent, &list_.display);
  // A right click shows the window's context menu at the mouse.
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(view, &QWidget::customContextMenuRequested, view, [this, view](const QPoint& at) {
    const QPoint screen = view->viewport()->mapToGlobal(at);
    ContextMenu({screen.x(), screen.y()});
    list_.Refresh();
  });
  return view;
}

void QtProjectDocument::Notify(int code, long argument) {
  // The model handles the notice first, so the refresh reads its new rows.
  QUOBProjectDocument::Notify(code, argument);
  if (code == 1027) list_.Refresh();
}

}  // namespace quob::projects
