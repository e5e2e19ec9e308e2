// The child window of a document in the MDI area: made and removed by the user-interface
// thread whatever thread asks, its caption the title followed by the tag in braces.
#pragma once
#include <functional>
#include <string>

#include "framework/window_system.h"

namespace quob::framework {
class EDocument;
}

namespace quob::framework::windows {

//! A document's child window for the lifetime of the object.
class EWindow {
 public:
  //! A window object without a child window yet (MakeChildWindow makes it).
  EWindow() = default;
  //! Makes the child window on the user-interface thread, waiting there from any other
  //! thread; error 4920 when the window system refuses it (nothing is counted then).
  EWindow(WindowSystem& windows, EDocument* document);
  //! Removes the child window on the user-interface thread.
  virtual ~EWindow();
  EWindow(const EWindow&) = delete;
  EWindow& operator=(const EWindow&) = delete;

  void SetTitle(const std::string& title);  //!< at most 79 characters are kept
  void SetTitleTag(const std::string& tag);  //!< at most 17 characters are kept
  const std::string& Title() const { return title_; }
  //! The caption: the title, then "{" tag "}" when the tag is not empty.
  std::string DisplayTitle() const;
  //! The number of child windows alive in the process.
  static int OpenCount();
  //! Whether the object has its child window.
  bool HasChildWindow() const { return windows_ != nullptr; }
  //! Makes the document the current one of the application and brings its child window to
  //! the front with the keyboard focus.
  void Activate();

 protected:
  //! Makes the child window of a window object constructed without one; the same errors as
  //! the constructor. A second call does nothing.
  void MakeChildWindow(WindowSystem& windows, EDocument* document);

 private:
  void OnUiThread(const std::function<void()>& work);
  void RefreshTitle();

  WindowSystem* windows_ = nullptr;  // none until the child window exists
  EDocument* document_ = nullptr;
  std::string title_;
  std::string tag_;
};

}  // namespace quob::framework::windows
