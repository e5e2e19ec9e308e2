// Save types and the two toggles of graph windows.
#include "app/graphwindows/graph_window_commands.h"

#include "graphics/graph_file_keywords.h"
#include "graphics/graph_source.h"
#include "runtime/settings/settings_table.h"

namespace quob::graphwindows {
namespace {

int last_save_type = 0;  // 0: none chosen yet, the graph file setting stands for it

// Any code but the binary one counts as the zipped form, so the first type offered is one of the
// two graph formats.
int OwnFormat(const GraphWindowDocument& window) {
  return window.format_code == graphics::kBinaryGraphCode ? graphics::kBinaryGraphCode : graphics::kZippedGraphCode;
}

}  // namespace

std::vector<int> SaveGraphTypes(const GraphWindowDocument& window) {
  return {OwnFormat(window), 203, 202, 209, 210, 206, 211, 212, 213};
}

int PreselectedSaveType(const GraphWindowDocument& window) {
  const int last = last_save_type != 0 ? last_save_type : runtime::Settings().qgf_format;
  // SaveGraphTypes lists only the window's own graph format, so the other one could not be
  // preselected. With 201 saved last and a window in form 214, the answer is 214.
  if (last == graphics::kBinaryGraphCode || last == graphics::kZippedGraphCode) return OwnFormat(window);
  return last;
}

void RememberSaveType(int type) { last_save_type = type; }
void ResetSaveType() { last_save_type = 0; }

bool ToggleColour(GraphWindowDocument& window) {
  if (window.source == nullptr) return false;
  // Any mode other than 1 counts as black and white and switches to 1.
  window.source->colour_mode = window.source->colour_mode == 1 ? 0 : 1;
  return true;
}

const char* ColourItemText(const GraphWindowDocument& window) {
  // A window without a source reads as colour.
  const bool colour = window.source == nullptr || window.source->colour_mode == 1;
  return colour ? "Show As B+W" : "Show As Color";
}

std::vector<std::pair<int, std::string>> ContextMenuItems(const GraphWindowDocument& window) {
  return {{10024, "Copy"}, {10010, "Print"}, {10008, "Export"}, {10061, ColourItemText(window)}};
}

bool ToggleFixedSize(GraphWindowDocument& window, int view_width, int view_height, double dots_per_inch) {
  // The resolution divides below, so zero or less is refused before the flag changes.
  if (window.source == nullptr || dots_per_inch <= 0) return false;
  graphics::GraphSource& source = *window.source;
  source.page_size_flag = !source.page_size_flag;
  // Switching off leaves the old page size in the source, where PrintedGraphRect passes over it
  // while the flag is off. Switching on overwrites it: 960 pixels at 96 dots become 720 points.
  if (source.page_size_flag) {
    source.page_width = view_width * 72.0 / dots_per_inch;
    source.page_height = view_height * 72.0 / dots_per_inch;
  }
  return true;
}

}  // namespace quob::graphwindows
