// The streaming scan of a worksheet part.
#include "datafiles/spreadsheets/sheet_scanner.h"

#include <cstdlib>

namespace quob::datafiles {
namespace {

// The local part of an element name ("x:row" is "row").
std::string_view LocalName(std::string_view name) {
  // Only the first colon is looked for; a name without one comes back unchanged.
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Each branch puts the high bits in the lead byte and six bits in each byte after it: 233 (0xE9)
// becomes 0xC3 0xA9. A code past 0x10FFFF adds nothing.
void AppendUtf8(std::string& out, unsigned long code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x110000) {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

// Copies runs between ampersands whole and appends to what out already holds, which lets NextTag
// gather one value from several pieces.
void AppendDecoded(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t amp = text.find('&', i);
    if (amp == std::string_view::npos) {
      out.append(text.substr(i));
      return;
    }
    out.append(text.substr(i, amp - i));
    const std::size_t semi = text.find(';', amp);
    // Without a closing semicolon the entity is empty, matches no name and falls to the last
    // branch, so semi is never used as npos.
    const std::string_view entity = semi == std::string_view::npos ? std::string_view{} : text.substr(amp + 1, semi - amp - 1);
    if (entity == "lt") out += '<';
    else if (entity == "gt") out += '>';
    else if (entity == "amp") out += '&';
    else if (entity == "apos") out += '\'';
    else if (entity == "quot") out += '"';
    else if (entity.size() > 1 && entity.size() < 10 && entity[0] == '#') {
      // The size limit above leaves at most eight decimal or seven hex digits, which fit even a
      // 32-bit unsigned long.
      const std::string digits(entity.substr(entity[1] == 'x' ? 2 : 1));
      AppendUtf8(out, std::strtoul(digits.c_str(), nullptr, entity[1] == 'x' ? 16 : 10));
    } else {
      out += '&';  // not an entity: kept as it stands
      // Resumes right after the ampersand, not after the semicolon, so a real entity further on is
      // still decoded: "a&b&lt;" gives "a&b<".
      i = amp + 1;
      continue;
    }
    i = semi + 1;
  }
}

// Walks the name="value" pairs in order and takes the first whose whole name matches, prefix
// included. When it returns false, value keeps its old content, so callers clear it themselves.
bool AttributeOf(std::string_view attributes, std::string_view name, std::string& value) {
  for (std::size_t i = 0; i < attributes.size();) {
    while (i < attributes.size() && (attributes[i] == ' ' || attributes[i] == '\t' || attributes[i] == '\n' || attributes[i] == '\r')) ++i;
    const std::size_t eq = attributes.find('=', i);
    if (eq == std::string_view::npos) return false;
    std::string_view key = attributes.substr(i, eq - i);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t' || key.back() == '\n' || key.back() == '\r')) key.remove_suffix(1);
    std::size_t q = eq + 1;
    while (q < attributes.size() && attributes[q] != '"' && attributes[q] != '\'') ++q;
    if (q >= attributes.size()) return false;
    // The value ends at the same quote character that opened it, so the other kind may stand
    // inside.
    const std::size_t end = attributes.find(attributes[q], q + 1);
    if (end == std::string_view::npos) return false;
    if (key == name) {
      value.clear();
      AppendDecoded(value, attributes.substr(q + 1, end - q - 1));
      return true;
    }
    // Skipping the whole value keeps an equals sign inside it from being taken for the next pair.
    i = end + 1;
  }
  return false;
}

// The views handed back point into the scanned text, and text is appended to, never cleared here.
bool SheetScanner::NextTag(std::string_view& name, bool& closing, bool& empty, std::string_view& attributes,
                           std::string* text) {
  for (;;) {
    const std::size_t open = text_.find('<', position_);
    if (open == std::string_view::npos) {
      position_ = text_.size();
      return false;
    }
    if (text != nullptr) AppendDecoded(*text, text_.substr(position_, open - position_));
    // Comments and CDATA are handled before the search for the tag's end, since a '>' or a lone
    // quote inside them would mislead it. Both continue the loop, so text on either side of them
    // is joined.
    if (text_.compare(open, 4, "<!--") == 0) {  // a comment
      const std::size_t end = text_.find("-->", open + 4);
      position_ = end == std::string_view::npos ? text_.size() : end + 3;
      continue;
    }
    if (text_.compare(open, 9, "<![CDATA[") == 0) {
      const std::size_t end = text_.find("]]>", open + 9);
      const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
      // CDATA is taken literally: "&lt;" inside it stays four characters.
      if (text != nullptr) text->append(text_.substr(open + 9, stop - open - 9));
      position_ = end == std::string_view::npos ? text_.size() : end + 3;
      continue;
    }
    // The tag ends at the first '>' outside quotes.
    std::size_t p = open + 1;
    char quote = 0;
    for (; p < text_.size(); ++p) {
      const char ch = text_[p];
      if (quote != 0) {
        if (ch == quote) quote = 0;
      } else if (ch == '"' || ch == '\'') {
        quote = ch;
      } else if (ch == '>') {
        break;
      }
    }
    if (p >= text_.size()) {
      position_ = text_.size();
      return false;
    }
    position_ = p + 1;
    std::string_view tag = text_.substr(open + 1, p - open - 1);
    if (!tag.empty() && (tag[0] == '?' || tag[0] == '!')) continue;  // declarations
    closing = !tag.empty() && tag[0] == '/';
    if (closing) tag.remove_prefix(1);
    // The slash is removed before the name is cut, so "<v/>" yields "v".
    empty = !tag.empty() && tag.back() == '/';
    if (empty) tag.remove_suffix(1);
    std::size_t n = 0;
    while (n < tag.size() && tag[n] != ' ' && tag[n] != '\t' && tag[n] != '\n' && tag[n] != '\r') ++n;
    name = LocalName(tag.substr(0, n));
    attributes = tag.substr(n);
    return true;
  }
}

// Stops just behind the first opening tag, where Next carries on. The scanner holds only a view,
// so the caller's text must outlive the last call of Next.
bool SheetScanner::Start(std::string_view text) {
  text_ = text;
  position_ = 0;
  row_number_ = 0;
  in_row_ = row_started_ = false;
  std::string_view name, attributes;
  bool closing = false, empty = false;
  while (NextTag(name, closing, empty, attributes, nullptr)) {
    if (closing) continue;
    return name == "worksheet";
  }
  return false;
}

bool SheetScanner::Next(ScannedCell& cell) {
  std::string_view name, attributes;
  bool closing = false, empty = false;
  std::string attribute;
  while (NextTag(name, closing, empty, attributes, nullptr)) {
    if (name == "sheetData" && closing) {
      // Moving to the end makes every further call return false too.
      position_ = text_.size();
      return false;
    }
    if (name == "row") {
      if (closing || empty) {
        in_row_ = false;
        continue;
      }
      in_row_ = true;
      // Stays set until the first cell of the row takes it over as new_row.
      row_started_ = true;
      // A number far past any sheet's rows counts on from the last one (the reader passes
      // such rows over).
      constexpr long long kFar = 1LL << 40;
      // A missing or non-numeric "r" gives 0 and so counts on: a row without "r" after row 5
      // becomes 6. An overflowing number saturates in strtoll and fails the kFar test.
      const long long r = AttributeOf(attributes, "r", attribute) ? std::strtoll(attribute.c_str(), nullptr, 10) : 0;
      if (r > 0 && r < kFar) row_number_ = r;
      else if (row_number_ < kFar) ++row_number_;
      continue;
    }
    if (!in_row_ || name != "c" || closing) continue;
    // Every field is set anew, so the caller can pass the same cell each time.
    cell.row_number = row_number_;
    cell.new_row = row_started_;
    row_started_ = false;
    if (!AttributeOf(attributes, "r", cell.reference)) cell.reference.clear();
    if (!AttributeOf(attributes, "t", cell.type)) cell.type.clear();
    if (!AttributeOf(attributes, "s", cell.style)) cell.style.clear();
    cell.has_value = false;
    cell.value.clear();
    // A cell without content is still delivered, with has_value false.
    if (empty) return true;
    // The cell's children: the first "v", or the "t" directly under an "is".
    int depth = 0;
    // depth counts the open elements below the cell, so a closing tag at depth 0 is the cell's
    // own.
    bool in_is = false;
    while (NextTag(name, closing, empty, attributes, nullptr)) {
      if (closing && depth == 0) break;  // </c>
      if (closing) {
        --depth;
        if (name == "is") in_is = false;
        continue;
      }
      if (empty) {
        // An empty "<v/>" counts as a value whose text is "".
        if (!cell.has_value && ((depth == 0 && name == "v") || (in_is && depth == 1 && name == "t"))) cell.has_value = true;
        continue;
      }
      // Tested before in_is and depth change, because it asks where the element stands. In
      // "<is><t>ab</t></is>", "is" is met at depth 0 and "t" at depth 1, which is wanted.
      const bool wanted = !cell.has_value && ((depth == 0 && name == "v") || (in_is && depth == 1 && name == "t"));
      if (depth == 0 && name == "is") in_is = true;
      ++depth;
      if (!wanted) continue;
      std::string_view end_name;
      // Reads up to the next tag, collecting the text before it; when that is the end tag, the
      // depth is taken back below.
      NextTag(end_name, closing, empty, attributes, &cell.value);
      cell.has_value = true;
      if (closing) --depth;
    }
    return true;
  }
  return false;
}

}  // namespace quob::datafiles
