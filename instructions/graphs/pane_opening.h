// Where a graph instruction records: a new graph window, or the next pane of the open page;
// and how it finishes.
#pragma once
#include <cstdint>
#include <string>

#include "graphics/graph_enums.h"

namespace quob::graphics {
class GraphRecorder;
}

namespace quob::graphinstr {

//! The plot margins inside a pane: x' = 0.95 x + 0.025, y' = 0.9 y + 0.05.
inline constexpr double kPlotMargins[6] = {0.95, 0, 0.025, 0, 0.9, 0.05};

struct PaneRequest {
  std::string title;  //!< empty: the window service numbers the graph
  double width = 0, height = 0;  //!< inches
  std::int64_t column = 0, row = 0;
};

//! The title (WIN, else HEA, else FOO), size (HEI and WID, else the default size) and pane
//! (parameters first and first + 1, else COL and ROW) of the current instruction.
PaneRequest ReadPaneRequest(int win, int hea, int foo, int hei, int wid, int col, int row, int first_parameter);

//! The recorder of the open page, or null between graphs.
graphics::GraphRecorder* CurrentPageRecorder();

//! Outside a page a new graph window; inside one the page's recorder, its previous pane
//! closed. Then the pane is placed.
graphics::GraphRecorder& OpenPageLevel(const PaneRequest& request);

//! OpenPageLevel and the plot margins.
graphics::GraphRecorder& OpenGraphOrPane(const PaneRequest& request);

//! Ends the graph unless it is a pane of an open page.
void FinishGraph();
//! Ends the open page's graph and closes the page.
void FinishPage();

//! Header, subheader and footer when given, then the end of the headers.
void RecordHeaders(graphics::GraphRecorder& r, const char* header, const char* subheader, const char* footer);

//! The key representation of a GRAPH style choice.
graphics::KEYREP KeyRepOfStyle(int style);

//! A graph file that does not open: warning 1803 with its name.
void ReportFileNotOpened(const char* name);

}  // namespace quob::graphinstr
