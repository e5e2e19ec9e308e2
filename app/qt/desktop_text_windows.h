// The program windows of the desktop: each one a document window in the frame's MDI area
// showing its QScintilla widget, made for a file opened by kind, for a new window of the
// run control, or for command 10004, and deleted after the user closed it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

#include "app/editor/editor.h"

#include "app/quob_application.h"
#include "app/runs/qt/qt_program_window.h"
#include "framework/qt/qt_window_system.h"

namespace quob::app::qt {

class DesktopTextWindows {
 public:
  //! Over a window system attached to the frame; fills the application's window opener for
  //! the text kinds and the run control's new windows while it lives.
  DesktopTextWindows(QUOBAppl& application, framework::qt::QtWindowSystem& windows);
  //! Deletes the windows still open (before the frame and its MDI area go).
  ~DesktopTextWindows();
  DesktopTextWindows(const DesktopTextWindows&) = delete;
  DesktopTextWindows& operator=(const DesktopTextWindows&) = delete;

  //! A new unnamed program window in the MDI area; null when the area refuses it.
  runs::QUOBTextDocument* MakeWindow(runs::TextWindowKind kind = runs::TextWindowKind::kProgram);
  //! A new window of the kind showing the text's document (the two edit one text), titled,
  //! not modified, active; null when the text cannot be shared. A project item's window
  //! saves by calling saved.
  runs::QUOBTextDocument* OpenSharing(const std::shared_ptr<editor::IEditor>& text, runs::TextWindowKind kind,
                                      const std::string& title, std::function<void()> saved = nullptr);
  //! Command 10701: a second view of the window's text with its file name and title, active.
  runs::QUOBTextDocument* NewView(runs::QUOBTextDocument& of);
  //! The open window that shows the text's document, or null.
  runs::QUOBTextDocument* WindowShowing(const editor::IEditor& text) const;
  //! The window's text as a project item holds it: the item's own text for a window opened
  //! from an item, else an editor sharing the window's document (the same one each time).
  std::shared_ptr<editor::IEditor> ProjectText(runs::QUOBTextDocument& window);
  //! Kinds 1 to 5 and 8: a program window loaded from the file and titled with its name,
  //! activated when show is set; false when the file cannot be read or the kind is another.
  bool Open(const std::string& path, int kind, bool show);
  //! The interactive start, once the interpreter thread's loop runs: the command line's files
  //! opened without activating them, the first document then activated; then the start
  //! windows, with no new input window when a file opened.
  void OpenAtStart();
  //! The windows open now, in creation order.
  std::vector<runs::qt::QtProgramWindow*> Windows() const;

 private:
  class Window;
  void Closed(Window* window);

  QUOBAppl& application_;
  framework::qt::QtWindowSystem& windows_;
  std::function<bool(const std::string&, int, bool)> kept_opener_;
  std::vector<std::unique_ptr<Window>> open_;
  // Closed windows waiting for the frame's close to return.
  std::shared_ptr<std::vector<std::unique_ptr<Window>>> closing_;
  // The context of calls posted for later: they are dropped when these windows go.
  QObject posted_;
};

}  // namespace quob::app::qt
