// A program window's QScintilla widget joined to its model: the text widget's set-up of
// every text window, Enter, Ctrl+L and typing keys handed to the model before the widget
// sees them (Enter as its key-down and character events), and selection changes and edits
// told to it.
#pragma once
#include <QObject>

class QsciScintilla;

namespace quob::app::runs {
class QUOBTextDocument;
}

namespace quob::app::runs::qt {

class ProgramKeyFilter : public QObject {
 public:
  ProgramKeyFilter(QUOBTextDocument& window, QsciScintilla& widget);
  //! The widget's filter and connections go with the link.
  ~ProgramKeyFilter() override;
  ProgramKeyFilter(const ProgramKeyFilter&) = delete;
  ProgramKeyFilter& operator=(const ProgramKeyFilter&) = delete;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QUOBTextDocument& window_;
  QsciScintilla& widget_;
};

}  // namespace quob::app::runs::qt
