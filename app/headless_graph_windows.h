// The graph windows of a run without a screen (the batch run and the tests): one window
// reused by every graph, whose graphs are kept as sources and auto-saved by GSAVE's
// pattern and format.
#pragma once
#include <string>

#include "graphics/graph_windows.h"

namespace quob::app {

class HeadlessGraphWindows : public graphics::GraphWindowService {
 public:
  graphics::GraphWindow* BeginGraph(int orientation, const char* title, double width, double height) override;
  graphics::GraphRecorder* CreateGraphRecorder(graphics::GraphWindow* window, double width, double height) override;
  void EndGraph(graphics::GraphWindow* window) override;
  void ExportGraphFile(graphics::GraphWindow* window, const char* path, int format_code, bool overwrite) override;

  //! The window (its source is the last graph ended).
  graphics::GraphWindow& Window() { return window_; }
  //! Graphs begun so far (the number of an untitled graph).
  int GraphCount() const { return graphs_; }
  //! Graphs and auto-save files back to none (tests).
  void Reset();

 private:
  graphics::GraphWindow window_;
  int graphs_ = 0;
  long saved_ = 0;  // the counter that replaces "*" in the auto-save pattern
};

//! Installs the one headless service (start-up of the batch run and of the tests).
void InstallHeadlessGraphWindows();
//! The installed headless service.
HeadlessGraphWindows& HeadlessGraphs();

//! The auto-save file name: each "*" of the pattern replaced by the counter.
std::string AutoSaveFileName(const char* pattern, long counter);

}  // namespace quob::app
