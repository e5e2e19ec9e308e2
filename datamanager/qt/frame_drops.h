// Files dropped on the data manager's frame: every one opened as a native data file.
#pragma once
#include <QObject>

#include "datamanager/quobdata_application.h"

class QWidget;

namespace quob::datamanager::qt {

class FrameDrops : public QObject {
 public:
  FrameDrops(QUOBDataAppl& application, QWidget* frame);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QUOBDataAppl& application_;
  bool dropping_ = false;  // no drop is taken while one is being opened
};

}  // namespace quob::datamanager::qt
