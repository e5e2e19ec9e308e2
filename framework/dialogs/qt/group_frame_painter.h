// Paints a static item as a group frame: it takes the item's paint events and passes every
// other event on, as the replaced window procedure of the item did.
#pragma once
#include <QObject>

namespace quob::framework::dialogs::qt {

class GroupFramePainter : public QObject {
 public:
  explicit GroupFramePainter(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace quob::framework::dialogs::qt
