// Loading graph files into windows.
#include "app/graphwindows/graph_file_loading.h"

#include <memory>

#include "graphics/graph_file_keywords.h"
#include "graphics/json_source.h"
#include "graphics/qgf_picture.h"
#include "graphics/qgf_source.h"
#include "runtime/application_hooks.h"

namespace quob::graphwindows {
namespace {

// The header's sides are hundredths of an inch.
bool PageSideFits(double hundredths) { return hundredths > 0 && hundredths <= kLargestPageInches * 100; }

}  // namespace

// Takes over the open file in both branches, so the caller must not close it, even on failure. The
// window's own fields change only after the reading has succeeded.
bool LoadGraph(GraphWindowDocuments& windows, GraphWindowDocument& window, std::FILE* file, const char* path,
               int type) {
  std::unique_ptr<graphics::GraphSource> source;
  if (type == graphics::kBinaryGraphCode) {
    auto* picture = new graphics::QGFPictureFile(file);  // owns the file from here
    auto binary = std::make_unique<graphics::QGFSource>(picture);
    if (!picture->ReadHeader()) {
      runtime::AlertBox("File is not QGF format");
      return false;
    }
    // A fixed page only when both sides are pages a window or a bitmap can take.
    const bool sized = PageSideFits(picture->page_width) && PageSideFits(picture->page_height);
    binary->page_size_flag = sized;
    if (sized) {
      // Hundredths of an inch become units of 72 to the inch: 850 gives 8.5 * 72 = 612.
      binary->page_width = picture->page_width / 100 * 72;
      binary->page_height = picture->page_height / 100 * 72;
    }
    source = std::move(binary);
  } else {
    // The JSON source reads by path, so the handle is not needed here.
    std::fclose(file);
    auto json = std::make_unique<graphics::JSONSource>();
    if (json->Load(path) != graphics::kGraphFileRead) return false;
    source = std::move(json);
  }
  // Any type other than the binary code is recorded as the zipped one.
  window.format_code = type == graphics::kBinaryGraphCode ? graphics::kBinaryGraphCode : graphics::kZippedGraphCode;
  window.title = path;
  window.export_file.clear();
  windows.SetSource(window, std::move(source));
  return true;
}

GraphWindowDocument* OpenGraphWindow(GraphWindowDocuments& windows, int type, const char* path) {
  // Opening the file first means a missing one never creates a window.
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return nullptr;
  GraphWindowDocument* window = windows.NewWindow();
  if (!LoadGraph(windows, *window, file, path, type)) {
    // The window was made before loading but not yet shown, so a failed load discards it unseen.
    windows.Discard(window);
    return nullptr;
  }
  windows.Show(*window);
  return window;
}

}  // namespace quob::graphwindows
