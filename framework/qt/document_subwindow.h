// A document's window in the frame's MDI area, painted with the colour manager's
// document background until a view takes the place of its canvas.
#pragma once
#include <QMdiSubWindow>

#include "framework/application.h"

namespace quob::framework::qt {

class QtWindowSystem;

//! The MDI child of one document: activating it activates the document; closing it asks
//! the document and takes it out of the lists.
class DocumentSubWindow : public QMdiSubWindow {
 public:
  //! With join_lists the document is also added to the application's lists.
  DocumentSubWindow(EApplication& application, QtWindowSystem& windows, EDocument* document, const QString& title,
                    bool join_lists = true);
  EDocument* Document() const { return document_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  EApplication& application_;
  EDocument* document_;
};

//! Puts content in the place of the window's widget (the canvas it was made with) and
//! deletes that widget, which Qt's setWidget would only take out of the window.
void ReplaceCanvas(QMdiSubWindow& window, QWidget* content);

}  // namespace quob::framework::qt
