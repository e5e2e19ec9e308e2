// Paste into a spreadsheet document: the clipboard format chosen, and the pasted cells put
// in at the current cell. The clipboard itself is reached through ClipboardSource, which
// the desktop's clipboard service supplies.
#pragma once
#include <cstdint>
#include <string>

namespace quob::language {
class SPREADREPORT;
}

namespace quob::reports {

//! A clipboard format and the file-type code of the reader that reads it.
struct PasteFormat {
  const char* mime;
  int reader_code;
};

//! In the order they are tried: DIF, "Wk1", plain text.
inline constexpr PasteFormat kPasteFormats[] = {
    {"application/x-dif", 124}, {"application/vnd.lotus-1-2-3", 127}, {"text/plain", 121}};

//! What paste needs of the clipboard.
class ClipboardSource {
 public:
  virtual ~ClipboardSource() = default;
  virtual bool HasFormat(const char* mime) const = 0;
  //! The bytes of a format it has.
  virtual std::string Data(const char* mime) const = 0;
};

//! The first format of kPasteFormats the clipboard has; null when it has none.
const PasteFormat* ChoosePasteFormat(const ClipboardSource& clipboard);

//! Inserts as many rows as were pasted at the row, then copies every pasted cell to
//! (row + r, column + c) keeping its type; reals take the default picture.
void InsertPastedCells(language::SPREADREPORT& report, const language::SPREADREPORT& pasted, std::int64_t row,
                       std::int64_t column);

}  // namespace quob::reports
