// The project and news windows of the desktop in the frame's MDI area: each document owned
// here from its opening until its window has gone.
#pragma once
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "app/projects/project_run.h"
#include "framework/application.h"
#include "framework/qt/qt_window_system.h"

namespace quob::projects {

class QtProjectDocument;

class DesktopProjectWindows {
 public:
  //! Registers the project dialogs' descriptions.
  DesktopProjectWindows(framework::EApplication& application, framework::qt::QtWindowSystem& windows);
  //! Fills the project window's answers: the choosers, the questions, the recent files,
  //! the notices to every window (on this thread), the run's start and its stop on the
  //! interpreter's thread.
  void InstallUi(ProjectRunStarter starter, std::function<runtime::EThread*()> interpreter_thread);
  //! Takes the windows still open out of the frame and ends their documents; the answers
  //! are emptied.
  ~DesktopProjectWindows();
  DesktopProjectWindows(const DesktopProjectWindows&) = delete;
  DesktopProjectWindows& operator=(const DesktopProjectWindows&) = delete;

  //! A project file in a window; false (after the model's alert) when it cannot be read.
  bool OpenProject(const std::string& path);
  //! 10111: the new-project dialog, then a window; false when cancelled.
  bool NewProject();
  //! 10095: the news window; false (quietly) when the feed could not be had.
  bool ShowNews();
  //! 10801: "Open Project" on the project kind; the file opened enters the recent files.
  bool OpenProjectWithDialog();
  //! The frame's project commands: 10111, 10095, 10801, and 10803 to 10808 on the project
  //! window activated last (nothing without one). False for any other command.
  bool DoCommand(int command);
  //! The project window over a file already open, or null.
  QtProjectDocument* ProjectOf(const std::string& path) const;
  std::size_t Count() const { return owned_.size(); }

 private:
  //! Puts the document in a new MDI window whose client is the content, active.
  bool Show(std::unique_ptr<framework::EDocument> document, QWidget* content, const std::string& caption);
  void Gone(framework::EDocument* document);

  framework::EApplication& application_;
  framework::qt::QtWindowSystem& windows_;
  std::map<framework::EDocument*, std::unique_ptr<framework::EDocument>> owned_;
  bool ending_ = false;
};

}  // namespace quob::projects
