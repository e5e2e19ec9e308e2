// A streaming scan of a worksheet part: the cells of its rows one after another, read from
// the XML text without building a document of the whole sheet. Element names may carry a
// namespace prefix; the five entities and character references are decoded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quob::datafiles {

//! One cell element as the sheet holds it.
struct ScannedCell {
  std::int64_t row_number = 0;  //!< the row element's "r" (1-based), else the one after the last
  bool new_row = false;         //!< the first cell of its row element
  std::string reference;        //!< "r" ("" when absent)
  std::string type;             //!< "t"
  std::string style;            //!< "s"
  bool has_value = false;       //!< a "v" child, or the "t" child of an "is" child
  std::string value;
};

class SheetScanner {
 public:
  //! Scans the text (kept by reference); false when it has no worksheet root.
  bool Start(std::string_view text);
  //! The next cell; false at the end of the sheet data.
  bool Next(ScannedCell& cell);

 private:
  //! The next tag from the position: its local name, whether it closes or is empty, and its
  //! attribute text; false at the end of the text. Text before it goes into text when given.
  bool NextTag(std::string_view& name, bool& closing, bool& empty, std::string_view& attributes,
               std::string* text);
  std::string_view text_;
  std::size_t position_ = 0;
  std::int64_t row_number_ = 0;
  bool in_row_ = false, row_started_ = false;
};

//! The value of an attribute in an attribute text, entities decoded; false when absent.
bool AttributeOf(std::string_view attributes, std::string_view name, std::string& value);
//! Appends XML text with its entities and character references decoded.
void AppendDecoded(std::string& out, std::string_view text);

}  // namespace quob::datafiles
