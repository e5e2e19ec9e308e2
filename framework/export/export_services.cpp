// The installed export services and the types the chooser offers.
#include "framework/export/export_services.h"

namespace quob::framework::exporting {

namespace {
// CSV, tab-delimited, DIF, Excel (older), Excel 2007, WKS, HTML, TeX, XML Spreadsheet, RTF.
constexpr int kExportTypes[] = {122, 123, 124, 125, 126, 127, 129, 130, 131, 136};
}  // namespace

ExportServices& InstalledExportServices() {
  static ExportServices services;
  return services;
}

std::span<const int> ExportFileTypes() { return kExportTypes; }

}  // namespace quob::framework::exporting
