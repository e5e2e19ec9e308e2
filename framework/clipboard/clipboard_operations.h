// The framework's clipboard operations by format code, as the table and list windows use
// them, over the installed clipboard.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "framework/clipboard/clipboard_format.h"

namespace quob::framework::clipboard {

//! The alert shown when another program holds the clipboard.
inline constexpr const char* kClipboardHeldAlert = "ClipBoard is opened by the other application!";

//! Opens the clipboard (emptied when asked); on failure the alert and false.
bool ClipboardOpen(bool empty_first);
//! Closes it; true.
bool ClipboardClose();
//! Puts single-byte text as text/plain.
bool SetClipboardText(std::string_view bytes);
//! Puts the bytes under the code's format; code 7 wraps them as "<html>" bytes "</html>".
//! False for a code without a format.
bool ClipboardPutFormat(int code, std::string_view bytes);
bool ClipboardHasFormat(int code);
//! The text/plain bytes; none when the clipboard holds no text.
std::optional<std::string> GetClipboardText();
std::optional<std::string> ClipboardGetFormat(int code);

//! A table format that paste reads: its clipboard code and the file-type code of the data
//! reader that reads its bytes.
struct TablePasteFormat {
  int clipboard_code;
  int reader_code;
};
//! In the order paste tries them: DIF (124), the worksheet "Wk1" (127), plain text (121).
inline constexpr TablePasteFormat kTablePasteFormats[] = {{5, 124}, {4, 127}, {kClipboardText, 121}};
//! The first of kTablePasteFormats the clipboard holds; null when it holds none.
const TablePasteFormat* FirstTablePasteFormat();

//! The bytes of code 7: the writer's HTML wrapped in "<html>" ... "</html>".
std::string WrapClipboardHtml(std::string_view html);

//! Holds the clipboard open for one scope and closes it on every way out, a thrown error
//! included.
class ClipboardSession {
 public:
  explicit ClipboardSession(bool empty_first) : open_(ClipboardOpen(empty_first)) {}
  ~ClipboardSession() {
    if (open_) ClipboardClose();
  }
  ClipboardSession(const ClipboardSession&) = delete;
  ClipboardSession& operator=(const ClipboardSession&) = delete;
  bool IsOpen() const { return open_; }

 private:
  bool open_;
};

}  // namespace quob::framework::clipboard
