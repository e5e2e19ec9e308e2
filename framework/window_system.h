// The window system as the application object uses it: a narrow interface with a headless
// backend (virtual clock, queued requests) and a Qt one.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "framework/display/zone_rect.h"


namespace quob::framework {

class EDocument;

enum class Arrangement { kTileHorizontal, kTileVertical, kCascade };
enum class DocumentShow { kActivate, kMaximise, kMinimise };

//! What the frame's commands and the cross-thread requests ask of the window system.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  //! Dispatches the pending events of the user-interface thread (called there only).
  virtual void DispatchPending() = 0;
  //! Runs the work on the user-interface thread later (from any thread).
  virtual void Post(std::function<void()> work) = 0;
  //! Runs the work on the user-interface thread and waits until it has run (other threads).
  virtual void Send(std::function<void()> work) = 0;
  //! Starts a repeating timer that calls fired on the user-interface thread; its id (not 0).
  virtual std::uint64_t StartTimer(int interval_ms, std::function<void(std::uint64_t id)> fired) = 0;
  virtual void Arrange(Arrangement arrangement) = 0;
  virtual void ShowDocument(EDocument* document, DocumentShow show) = 0;
  //! Lets the frame close (after the quit was requested).
  virtual void CloseFrame() = 0;
  //! Whether the calling thread is the user-interface thread.
  virtual bool OnUiThread() const = 0;
  //! A document left the lists: its window goes (without asking the document again).
  virtual void DocumentClosed(EDocument*) {}
  //! Makes the document's child window in the MDI area (user-interface thread only); the
  //! first window of a run fills the area from (0, 0). False when the window is refused.
  virtual bool MakeDocumentWindow(EDocument*, bool /*first_of_run*/) { return true; }
  //! Removes the document's child window (user-interface thread only).
  virtual void RemoveDocumentWindow(EDocument*) {}
  //! Sets the caption of the document's child window (user-interface thread only).
  virtual void SetCaption(EDocument*, const std::string&) {}
  //! The MDI area's client rectangle (empty without one).
  virtual display::ZoneRect MdiClientRect() const { return {}; }
  //! Shows the document's child window without activating it and moves it to the rectangle
  //! of the MDI area (user-interface thread only).
  virtual void PlaceDocumentWindow(EDocument*, const display::ZoneRect&) {}
  //! Shows an alert (caption "Alert") and waits until it is dismissed.
  virtual void Alert(const char* text) = 0;
};

}  // namespace quob::framework
