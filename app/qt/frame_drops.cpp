/*
 * Filters the frame's events so that dragged local files are accepted and, once dropped, passed to
 * the application as paths. A flag set around the handling makes further drags be turned down
 * meanwhile.
 */
#include "app/qt/frame_drops.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <string>
#include <vector>

#include "framework/ui_request.h"

namespace quob::app::qt {

namespace {

// One local file among the URLs is enough; the drop handler leaves out the others.
bool HasLocalFiles(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return false;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return true;
  return false;
}

}  // namespace

// The frame becomes the QObject parent, so it deletes this filter with itself.
FrameDrops::FrameDrops(QUOBAppl& application, QWidget* frame) : QObject(frame), application_(application) {
  frame->setAcceptDrops(true);
  frame->installEventFilter(this);
}

bool FrameDrops::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::DragEnter) {
    auto* drag = static_cast<QDragEnterEvent*>(event);
    if (!dropping_ && HasLocalFiles(drag->mimeData())) drag->acceptProposedAction();
    // The event is consumed even when not accepted, so the frame's own handler does not see it.
    return true;
  }
  if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    std::vector<std::string> paths;
    for (const QUrl& url : drop->mimeData()->urls())
      if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());  // whole, whatever its length
    drop->acceptProposedAction();
    // Set before the call so that a drag arriving through a nested event loop is refused.
    dropping_ = true;
    framework::RunTrapped([&] { application_.DropFiles(paths); });
    dropping_ = false;
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace quob::app::qt
