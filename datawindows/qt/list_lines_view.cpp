// The list window's view over its lines, drawn by the framework's scrolling list.
#include "datawindows/qt/list_lines_view.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>
#include <cctype>
#include <cstring>

#include "datawindows/data_document.h"
#include "datawindows/qt/series_mime.h"
#include "datawindows/series_editor_glue.h"

namespace quob::datawindows::qt {

namespace fl = framework::lists;
namespace fs = framework::selection;

namespace {
// Copies at most a line buffer's worth of text.
void CopyLine(const std::string& text, char* buffer) {
  // One byte is kept for the closing zero; longer text is cut at the end of the buffer.
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(fl::kLineBufferSize - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
}

// The series list a drop comes from (null: another program, or a view without one).
EDataDocument* SourceList(const QDropEvent* event) {
  // Qt gives a null source for a drag from another program, and the cast of null, or of a widget
  // that is not a list view, is null as well.
  auto* view = dynamic_cast<ListLinesView*>(event->source());
  return view != nullptr ? view->Lines().SeriesList() : nullptr;
}
}  // namespace

std::int64_t DataDocumentLines::Count() const { return document_.ShownCount(); }
std::string DataDocumentLines::Line(std::int64_t line) const { return document_.LineText(line); }
std::string DataDocumentLines::Header() const { return EDataDocument::HeaderText(); }
bool DataDocumentLines::IsSelected(std::int64_t line) const { return document_.IsSelected(line); }
void DataDocumentLines::Select(std::int64_t line, bool on) { document_.Select(line, on); }
bool DataDocumentLines::Open(std::int64_t line) { return OpenItem(document_, line); }
bool DataDocumentLines::TypeAhead(int character) { return document_.TypeAhead(character); }
std::int64_t DataDocumentLines::Cursor() const { return document_.CursorLine(); }
void DataDocumentLines::Refresh() { document_.StateRefresh(); }

// Dragging is switched on only when a series list stands behind the lines. The base is built
// before the members, so it has to ask the parameter, not lines_.
ListLinesZone::ListLinesZone(ListLines& lines)
    : EScrollList(fl::kClicksSelect | fl::kAcceptOnEnter | (lines.SeriesList() != nullptr ? fl::kDragLines : 0)),
      lines_(lines),
      has_header_(!lines.Header().empty()) {
  if (has_header_) {
    // Name, observations, frequency and dates in their stops; the comment takes the rest.
    tab_stops.AddTabStop('M', 12, 0);
    tab_stops.AddTabStop('0', 7, 1);
    tab_stops.AddTabStop('M', 3, 2);
    tab_stops.AddTabStop('0', 22, 0);
    tab_stops.AddTabStop('M', 40, fl::kStopFromOffset);
  } else {
    // One field over the line, or a first field of 40 characters and the rest after it
    // (find in files: "file(line)" and the line's text).
    tab_stops.AddTabStop('M', 40, fl::kStopFromOffset);
  }
}

void ListLinesZone::GetHeaderText(char* buffer) const { CopyLine(lines_.Header(), buffer); }

bool ListLinesZone::GetLine(std::int64_t line, char* text, bool& selected) {
  if (line < 0 || line >= LineCount()) return false;
  CopyLine(lines_.Line(line), text);
  selected = lines_.IsSelected(line);
  return true;
}

void ListLinesZone::OpenFocusLine() {
  mouse_state = 0;  // one activation opens the line once
  if (CurrentLine() >= 0 && CurrentLine() < LineCount()) lines_.Open(CurrentLine());
}

// Clears the whole selection, moves the focus and then selects the line, so exactly one line ends
// up selected. A line outside the list changes nothing, the old selection included.
void ListLinesZone::FocusOn(std::int64_t line) {
  if (line < 0 || line >= LineCount()) return;
  BeginChange();
  SelectAllCells(0);
  EndChange();
  vertical.MoveFocus(line, 1);
  lines_.Select(line, true);
  InvalidateView();
}

// Characters go to the list's own type-ahead first and then to a search by first letter. Space,
// Return and Escape (27), and messages that are not characters, go to the base list for moving,
// selecting and opening.
bool ListLinesZone::OnKey(int message, int key, bool is_key_down) {
  constexpr int kCharacter = 0x102;
  if (message == kCharacter && key != ' ' && key != '\r' && key != 27) {
    if (lines_.TypeAhead(key)) {
      FocusOn(lines_.Cursor());
      return true;
    }
    // The list does not search: the next line whose text starts with the character.
    const std::int64_t n = LineCount();
    // The mask keeps the argument within the unsigned char range that toupper requires.
    const int wanted = std::toupper(key & 0xFF);
    // The search starts after the current line and wraps, ending on the current line itself: with
    // 5 lines and the focus on 3 it tries 4, 0, 1, 2, 3. An empty list skips the loop, so there is
    // no remainder by zero. Control characters such as Backspace (8) never match.
    for (std::int64_t step = 1; step <= n && key >= 32; ++step) {
      const std::int64_t line = (CurrentLine() + step) % n;
      const std::string text = lines_.Line(line);
      if (!text.empty() && std::toupper(static_cast<unsigned char>(text[0])) == wanted) {
        FocusOn(line);
        return true;
      }
    }
    return false;
  }
  const std::int64_t before = CurrentLine();
  const bool used = EScrollList::OnKey(message, key, is_key_down);
  // A plain move takes the selection along; Shift extends it and Ctrl moves alone.
  if (CurrentLine() != before && (key_modifiers & (fs::kShiftFlag | fs::kCtrlFlag)) == 0) FocusOn(CurrentLine());
  // State 2 after the base list's handling is the request to open the focus line. It is tested
  // after the selection has followed the focus.
  if (mouse_state == 2) OpenFocusLine();
  return used;
}

bool ListLinesZone::OnMouse(int phase, int keys, framework::display::ZonePoint point) {
  // A press starts from state 0, so a 2 found below cannot be left over from before it.
  if (phase == framework::display::kMouseDown) mouse_state = 0;
  const bool used = EScrollList::OnMouse(phase, keys, point);
  if (mouse_state == 2) OpenFocusLine();
  InvalidateView();
  return used;
}

void ListLinesZone::OnReady() {
  MeasureFont();
  // The extent is the index of the last line, not the count: 3 lines give 2, an empty list gives
  // -1.
  vertical.SetExtent(LineCount() - 1);
  EScrollList::OnReady();
}

int ListLinesZone::OnSize() {
  size_pending = false;
  Relayout();
  return 0;
}

bool ListLinesZone::IsCellSelected(const fs::Cell& cell) const {
  return cell.row >= 0 && cell.row < LineCount() && lines_.IsSelected(cell.row);
}

// Answers the new state of the line, not the old one; a cell outside the list answers false and
// changes nothing.
bool ListLinesZone::ToggleCell(const fs::Cell& cell) {
  if (cell.row < 0 || cell.row >= LineCount()) return false;
  const bool now = !lines_.IsSelected(cell.row);
  lines_.Select(cell.row, now);
  return now;
}

void ListLinesZone::SelectCellRange(const fs::Cell& a, const fs::Cell& b, int flag) {
  const std::int64_t from = std::max<std::int64_t>(0, std::min(a.row, b.row));
  const std::int64_t to = std::min(LineCount() - 1, std::max(a.row, b.row));
  for (std::int64_t line = from; line <= to; ++line) lines_.Select(line, flag != 0);
}

void ListLinesZone::SelectAllCells(int flag) {
  for (std::int64_t line = 0; line < LineCount(); ++line) lines_.Select(line, flag != 0);
}

std::int64_t ListLinesZone::SelectedCount() const {
  std::int64_t n = 0;
  for (std::int64_t line = 0; line < LineCount(); ++line) n += lines_.IsSelected(line) ? 1 : 0;
  return n;
}

// The range and has_lines are set even before the zone is ready; layout, focus and repaint wait
// until it is. The focus is clamped after the range is renewed, since a shorter list may have left
// it past the end.
void ListLinesZone::Refresh() {
  vertical.EScrollObject::Init(LineCount() - 1, 0);
  has_lines = LineCount() > 0;
  if (!IsReady()) return;
  Layout(GetClientRect());
  vertical.ClampFocus();
  InvalidateView();
}

// ListLinesParts is the first base, so the zone exists when DocumentView receives it, and it is
// destroyed only after DocumentView is gone. Swapping the bases would break both.
ListLinesView::ListLinesView(std::unique_ptr<ListLines> shown, QWidget* parent)
    : ListLinesParts(std::move(shown)), DocumentView(*zone, nullptr, &zone->vertical, parent, &zone->display) {
  if (lines->SeriesList() != nullptr) {
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
  }
  Reload();
}

ListLinesView::~ListLinesView() = default;

// The lines come up to date first, because the zone takes its scroll range from their count.
void ListLinesView::Reload() {
  lines->Refresh();
  zone->Refresh();
}

std::int64_t ListLinesView::FocusLine() const {
  return lines->Count() > 0 ? zone->CurrentLine() : -1;
}

// Skips one tab for each column before the wanted one and returns the text up to the next tab or
// the end. For "GDP<tab>4<tab>Q" and column 1 the start moves to 4, the next tab is at 5, and the
// result is "4". A missing line or column gives an empty string.
std::string ListLinesView::Field(std::int64_t line, int column) const {
  if (line < 0 || line >= lines->Count()) return {};
  const std::string text = lines->Line(line);
  std::size_t start = 0;
  for (int k = 0; k < column; ++k) {
    const std::size_t tab = text.find('\t', start);
    if (tab == std::string::npos) return {};
    start = tab + 1;
  }
  const std::size_t end = text.find('\t', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

QRect ListLinesView::LineRect(std::int64_t line) const {
  const framework::display::ZoneRect band = zone->ItemRect(line);
  return QRect(band.left, band.top, band.Width(), band.Height());
}

void ListLinesView::keyPressEvent(QKeyEvent* event) {
  int modifiers = 0;
  if (event->modifiers() & Qt::ShiftModifier) modifiers |= fs::kShiftFlag;
  if (event->modifiers() & Qt::ControlModifier) modifiers |= fs::kCtrlFlag;
  // The zone's OnKey reads these to decide whether the selection follows the focus, so they must
  // be set before the key is passed on.
  zone->key_modifiers = modifiers;
  // Backspace is handed over directly as character 8 so that the type-ahead gets it.
  if (event->key() == Qt::Key_Backspace) {
    zone->OnKey(0x102, 8, false);
    return;
  }
  DocumentView::keyPressEvent(event);
}

// A drag is prepared at the press, started by a move and called off by the release. press_ and
// may_drag_ carry that state between the events; other events go on to the document view.
bool ListLinesView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && context_menu) {
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() == Qt::RightButton) {
      // A right click on an unselected line selects it alone first, as a left click does.
      const QPoint at = press->position().toPoint();
      const std::int64_t line = zone->LineFromPoint({at.x(), at.y()});
      if (line >= 0 && line < lines->Count() && !lines->IsSelected(line)) zone->FocusOn(line);
      context_menu(press->globalPosition().toPoint());
      return true;
    }
  }
  EDataDocument* list = lines->SeriesList();
  if (list == nullptr) return DocumentView::viewportEvent(event);
  auto* mouse = dynamic_cast<QMouseEvent*>(event);
  if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
    press_ = mouse->position().toPoint();
    const std::int64_t line = zone->LineFromPoint({press_.x(), press_.y()});
    // Read before the list handles the press, so this is the selection as it was before the click.
    // Only a plain press on a line already selected can become a drag; with Shift or Ctrl held it
    // stays a selection click.
    may_drag_ = mouse->modifiers() == Qt::NoModifier && line >= 0 && line < lines->Count() && lines->IsSelected(line);
  } else if (event->type() == QEvent::MouseMove && may_drag_ && (mouse->buttons() & Qt::LeftButton)) {
    // Small moves stay with the press; past the drag distance the series go.
    if ((mouse->position().toPoint() - press_).manhattanLength() < QApplication::startDragDistance()) return true;
    // Cleared before the drag runs, so one press starts at most one drag.
    may_drag_ = false;
    // The list forgets the press (its deferred click included) before the drag takes the release.
    zone->TrackMouse(framework::display::kMouseDown, {press_.x(), press_.y()});
    QMouseEvent release(QEvent::MouseButtonRelease, mouse->position(), mouse->globalPosition(), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    DocumentView::viewportEvent(&release);
    StartSeriesDrag(this, *list);
    return true;
  } else if (event->type() == QEvent::MouseButtonRelease) {
    may_drag_ = false;
  }
  return DocumentView::viewportEvent(event);
}

// Entering is judged by the same test as moving; Qt sends further drag moves only to a widget that
// accepted the enter event.
void ListLinesView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void ListLinesView::dragMoveEvent(QDragMoveEvent* event) {
  EDataDocument* target = lines->SeriesList();
  if (target != nullptr && CanDropSeries(*event->mimeData(), *target, SourceList(event))) {
    // The action is fixed to copy whatever the keys held, so the source list keeps its series.
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}


void ListLinesView::dropEvent(QDropEvent* event) {
  EDataDocument* target = lines->SeriesList();
  // The drop tests the data again itself. With nothing stored the event is refused and the view is
  // not reloaded.
  if (target == nullptr || DropSeriesMimeData(*event->mimeData(), *target, SourceList(event)) == 0) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  Reload();
}

}  // namespace quob::datawindows::qt
