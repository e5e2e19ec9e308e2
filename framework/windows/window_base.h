// The child window of a document in the MDI area: made and removed by the user-interface
// thread whatever thread asks, its caption the title followed by the tag in braces.
#pragma once
#include <string>

#include "framework/document.h"
#include "framework/window_system.h"

namespace quob::framework::windows {

//! A document's child window for the lifetime of the object.
class EWindow {
 public:
  //! Makes the child window on the user-interface thread, waiting there from any other
  //! thread; error 4920 when the window system refuses it (nothing is counted then).
  EWindow(WindowSystem& windows, EDocument* document);
  //! Removes the child window on the user-interface thread.
  ~EWindow();
  EWindow(const EWindow&) = delete;
  EWindow& operator=(const EWindow&) = delete;

  void SetTitle(const std::string& title);  //!< at most 79 characters are kept
  void SetTitleTag(const std::string& tag);  //!< at most 17 characters are kept
  const std::string& Title() const { return title_; }
  //! The caption: the title, then "{" tag "}" when the tag is not empty.
  std::string DisplayTitle() const;
  //! The number of child windows alive in the process.
  static int OpenCount();

 private:
  void OnUiThread(const std::function<void()>& work);
  void RefreshTitle();

  WindowSystem& windows_;
  EDocument* document_;
  std::string title_;
  std::string tag_;
};

}  // namespace quob::framework::windows
