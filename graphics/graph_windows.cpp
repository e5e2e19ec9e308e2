// The process-wide pointers of the graph-window services.
#include "graphics/graph_windows.h"

#include "runtime/errors/error_report.h"

namespace quob::graphics {
namespace {

constexpr int kNotAvailable = 308;

GraphWindowService* installed = nullptr;
GraphWindow* current_page = nullptr;
unsigned omit_flags = 0;

}  // namespace

GraphWindowService*& InstalledGraphWindowService() { return installed; }

GraphWindowService& GraphWindows() {
  if (installed == nullptr) {
    runtime::ReportError(kNotAvailable, "Graph windows");
    throw 0;  // a flagged-only report must not go on without a service
  }
  return *installed;
}

GraphWindow*& CurrentGraphPage() { return current_page; }

unsigned& GraphSaveOmitFlags() { return omit_flags; }

}  // namespace quob::graphics
