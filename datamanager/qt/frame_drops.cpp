/*
 * Filters the frame's events so that files dragged onto it reach the application as one list of
 * local paths. The constructor needs both steps, since Qt sends no drag events to a widget that
 * does not accept drops.
 */
#include "datamanager/qt/frame_drops.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <string>
#include <vector>

#include "framework/ui_request.h"

namespace quob::datamanager::qt {

FrameDrops::FrameDrops(QUOBDataAppl& application, QWidget* frame) : QObject(frame), application_(application) {
  frame->setAcceptDrops(true);
  frame->installEventFilter(this);
}

bool FrameDrops::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::DragEnter) {
    auto* drag = static_cast<QDragEnterEvent*>(event);
    // A drag left unaccepted gets no drop, which is how dropping_ holds off a second one while
    // DropFiles is still running.
    if (!dropping_ && drag->mimeData() != nullptr && drag->mimeData()->hasUrls()) drag->acceptProposedAction();
    return true;
  }
  if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    std::vector<std::string> paths;
    // Addresses that are not local files are skipped, so the list may be empty.
    for (const QUrl& url : drop->mimeData()->urls())
      if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());  // the name as it is
    drop->acceptProposedAction();
    dropping_ = true;
    framework::RunTrapped([&] { application_.DropFiles(paths); });
    dropping_ = false;
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace quob::datamanager::qt
