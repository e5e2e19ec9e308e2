// The graph windows of the desktop: a window for each graph or one reused (ONEGRAPH, batch
// runs), numbered titles, the end of a graph with its printing and auto-save, and windows
// closed while the interpreter still records into them.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "app/graphwindows/graph_window_document.h"

namespace quob::graphwindows {

class GraphWindowDocuments : public graphics::GraphWindowService {
 public:
  //! Writes the window's graph to the file in the format of the code (the desktop hands it
  //! to the user-interface thread and waits).
  using Exporter = std::function<void(GraphWindowDocument& window, const char* path, int format_code)>;

  GraphWindowDocuments(GraphWindowViews& views, Exporter exporter);
  ~GraphWindowDocuments() override;

  // The interpreter thread.
  graphics::GraphWindow* BeginGraph(int orientation, const char* title, double width, double height) override;
  graphics::GraphRecorder* CreateGraphRecorder(graphics::GraphWindow* window, double width, double height) override;
  //! Ends the recording; the graph is printed and auto-saved as the settings say, then
  //! shown, or dropped when its window was closed meanwhile or graphs are not shown.
  void EndGraph(graphics::GraphWindow* window) override;
  void ExportGraphFile(graphics::GraphWindow* window, const char* path, int format_code, bool overwrite) override;

  //! An interactive run makes a window per graph unless ONEGRAPH is on.
  void SetInteractive(bool on) { interactive_ = on; }

  // The user-interface thread.
  //! A new, empty window (a graph file is loaded into it).
  GraphWindowDocument* NewWindow();
  //! Gives a window its finished graph (a file loaded into it).
  void SetSource(GraphWindowDocument& window, std::unique_ptr<graphics::GraphSource> source);
  //! Puts a window made by NewWindow on the screen, titled and showing its graph.
  void Show(GraphWindowDocument& window);
  //! Removes a window made by NewWindow that never went on the screen.
  void Discard(GraphWindowDocument* window);
  //! Closes the window at once. A window still being recorded into keeps its document
  //! for the interpreter until EndGraph.
  void Close(GraphWindowDocument* window);
  //! Plays a complete window's source under the windows' lock; false when the window holds
  //! no finished graph.
  bool PlayIfComplete(GraphWindowDocument& window, const std::function<void(graphics::GraphSource&)>& play);

  //! The window the next graph may reuse; null when there is none.
  GraphWindowDocument* Current() const;
  //! Windows on the screen.
  std::size_t WindowCount() const;
  //! Documents of closed windows whose graphs are still being recorded.
  std::size_t ClosedRecordings() const;

 private:
  GraphWindowDocument* MakeWindow();  // the lock held
  void Drop(GraphWindowDocument* window);  // the lock held

  GraphWindowViews& views_;
  Exporter exporter_;
  mutable std::mutex lock_;
  std::vector<std::unique_ptr<GraphWindowDocument>> documents_;
  GraphWindowDocument* current_ = nullptr;
  bool interactive_ = true;
  int titles_ = 1;      // the number of the next untitled graph
  long auto_saves_ = 1; // replaces '*' in the auto-save pattern
};

}  // namespace quob::graphwindows
