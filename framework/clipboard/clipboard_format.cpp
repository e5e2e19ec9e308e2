// The table of clipboard formats.
#include "framework/clipboard/clipboard_format.h"

namespace quob::framework::clipboard {

namespace {
constexpr ClipboardFormat kFormats[] = {
    {0, "text/plain"},
    {4, "application/vnd.lotus-1-2-3"},
    {5, "application/x-dif"},
    {7, "text/html"},
    {8, "application/vnd.ms-excel"},
    {10, "text/csv"},
    {11, "application/x-xml-spreadsheet"},
    {12, "text/rtf"},
};
}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const ClipboardFormat> ClipboardFormats() { return kFormats; }

// The codes have gaps, so the rows are searched rather than indexed: 5 gives "application/x-dif",
// while 6 matches no row and gives an empty view.
std::string_view ClipboardMimeType(int code) {
  for (const ClipboardFormat& format : kFormats) {
    if (format.code == code) return format.mime;
  }
  return {};
}

}  // namespace quob::framework::clipboard
