// Files dropped on the frame window: handed to the application object's DropFiles.
#pragma once
#include <QObject>

#include "app/quob_application.h"

namespace quob::app::qt {

//! Watches the frame for drags of local files; a drop goes to QUOBAppl::DropFiles inside
//! the error trap, and no further drop is taken while one is handled.
class FrameDrops : public QObject {
 public:
  FrameDrops(QUOBAppl& application, QWidget* frame);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QUOBAppl& application_;
  bool dropping_ = false;
};

}  // namespace quob::app::qt
