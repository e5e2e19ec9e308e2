// The table of painter exporters, by format code.
#include "app/graph_exporters.h"

#include <array>

namespace quob::app {
namespace {

struct ExporterEntry {
  int code;
  GraphExporter exporter;
};

// A format needs its code listed here before an exporter can be set for it.
std::array<ExporterEntry, 4> exporters = {{{206, nullptr}, {211, nullptr}, {212, nullptr}, {213, nullptr}}};

}  // namespace

// A code without an entry is ignored and the caller is not told; setting a listed code again
// replaces its exporter.
void SetGraphExporter(int format_code, GraphExporter exporter) {
  for (ExporterEntry& e : exporters)
    if (e.code == format_code) e.exporter = exporter;
}

GraphExporter FindGraphExporter(int format_code) {
  for (const ExporterEntry& e : exporters)
    if (e.code == format_code) return e.exporter;
  return nullptr;
}

}  // namespace quob::app
