// The graph-window services the graph instructions call: a window for each graph, its
// recorder, the end of a graph with its auto-save, the open page of panes, and the export
// of a window's graph to a file. The application installs the service at start-up.
#pragma once
#include <memory>
#include <string>

#include "graphics/graph_recorder.h"
#include "graphics/graph_source.h"

namespace quob::graphics {

//! One graph window: the recorder of the graph being drawn and the source of the last one.
struct GraphWindow {
  std::unique_ptr<GraphRecorder> recorder;
  int format_code = 0;  //!< the recorder's file-type code: 214 zipped JSON, 201 binary
  std::unique_ptr<GraphSource> source;
  std::string title;
  double width = 0, height = 0;  //!< inches (0: not given)
};

//! The services a graph instruction reaches; the desktop and the batch run each have one.
class GraphWindowService {
 public:
  GraphWindowService() = default;
  virtual ~GraphWindowService() = default;
  GraphWindowService(const GraphWindowService&) = delete;
  GraphWindowService& operator=(const GraphWindowService&) = delete;

  //! The window of a new graph, with a new recorder; a null title numbers the graph.
  virtual GraphWindow* BeginGraph(int orientation, const char* title, double width, double height) = 0;
  //! Gives the window a new recorder by the graph file format setting and begins its graph.
  virtual GraphRecorder* CreateGraphRecorder(GraphWindow* window, double width, double height) = 0;
  //! Ends the window's recording, keeps its source and auto-saves it when asked to.
  virtual void EndGraph(GraphWindow* window) = 0;
  //! Writes the window's graph to the named file in the format of the code.
  virtual void ExportGraphFile(GraphWindow* window, const char* path, int format_code, bool overwrite) = 0;
};

//! The installed service; null until start-up installs one.
GraphWindowService*& InstalledGraphWindowService();
//! The installed service; error 308 when none is installed.
GraphWindowService& GraphWindows();

//! The window whose recording is still open (an SPGRAPH page); null between graphs.
GraphWindow*& CurrentGraphPage();

//! What GSAVE sets besides the pattern and the format: the omit flags of auto-saved graphs
//! (bit 0 the header, bit 1 the footer).
unsigned& GraphSaveOmitFlags();

}  // namespace quob::graphics
