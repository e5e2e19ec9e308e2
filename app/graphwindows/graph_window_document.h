// One graph window as the graph service keeps it: the recording and the source of the
// shared graph window, and what the window itself adds.
#pragma once
#include <string>

#include "graphics/graph_windows.h"

namespace quob::graphwindows {

struct GraphWindowDocument : graphics::GraphWindow {
  bool complete = false;   //!< the graph was ended or loaded: the window paints it
  bool recording = false;  //!< between BeginGraph and EndGraph: the interpreter writes the recorder
  bool sized = false;      //!< BeginGraph sized the window to the recorded page
  bool closed = false;     //!< the window was closed while its graph was being recorded
  std::string export_file; //!< the file that auto-save and "Save Graph As" last wrote
};

//! What the windows on the screen are told; the desktop shows them, tests record them.
class GraphWindowViews {
 public:
  virtual ~GraphWindowViews() = default;
  //! A new window (the graph being recorded is painted white).
  virtual void Opened(GraphWindowDocument&) {}
  virtual void Retitled(GraphWindowDocument&) {}
  //! The client area is to measure width by height inches.
  virtual void Resize(GraphWindowDocument&, double /*width*/, double /*height*/) {}
  //! The graph is complete: activate and repaint.
  virtual void Shown(GraphWindowDocument&) {}
  virtual void Print(GraphWindowDocument&) {}
  //! The window goes; the document stays until the service drops it.
  virtual void Closed(GraphWindowDocument&) {}
};

}  // namespace quob::graphwindows
