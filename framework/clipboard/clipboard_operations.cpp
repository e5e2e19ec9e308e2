// The clipboard operations by format code.
#include "framework/clipboard/clipboard_operations.h"

#include "framework/application.h"
#include "framework/clipboard/clipboard.h"
#include "framework/clipboard/clipboard_format.h"

namespace quob::framework::clipboard {

bool ClipboardOpen(bool empty_first) {
  if (InstalledClipboard().Open(empty_first)) return true;
  if (EApplication* application = EApplication::Current()) application->Alert(kClipboardHeldAlert);
  return false;
}

bool ClipboardClose() {
  InstalledClipboard().Close();
  return true;
}

bool SetClipboardText(std::string_view bytes) { return ClipboardPutFormat(kClipboardText, bytes); }

std::string WrapClipboardHtml(std::string_view html) {
  std::string wrapped;
  wrapped.reserve(html.size() + 13);
  wrapped.append("<html>").append(html).append("</html>");
  return wrapped;
}

bool ClipboardPutFormat(int code, std::string_view bytes) {
  const std::string_view mime = ClipboardMimeType(code);
  if (mime.empty()) return false;
  if (code == kClipboardHtml) return InstalledClipboard().Put(mime, WrapClipboardHtml(bytes));
  return InstalledClipboard().Put(mime, bytes);
}

bool ClipboardHasFormat(int code) {
  const std::string_view mime = ClipboardMimeType(code);
  return !mime.empty() && InstalledClipboard().Has(mime);
}

const TablePasteFormat* FirstTablePasteFormat() {
  for (const TablePasteFormat& format : kTablePasteFormats)
    if (ClipboardHasFormat(format.clipboard_code)) return &format;
  return nullptr;
}

std::optional<std::string> GetClipboardText() { return ClipboardGetFormat(kClipboardText); }

std::optional<std::string> ClipboardGetFormat(int code) {
  const std::string_view mime = ClipboardMimeType(code);
  if (mime.empty()) return std::nullopt;
  return InstalledClipboard().Get(mime);
}

}  // namespace quob::framework::clipboard
