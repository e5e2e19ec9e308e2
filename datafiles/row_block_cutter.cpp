// Lines of delimited text cut into cells as the text token source cuts them.
#include "datafiles/row_block_cutter.h"

#include <algorithm>
#include <cstring>

#include "datafiles/shared_text.h"
#include "datafiles/table_reader.h"

namespace quob::datafiles {
namespace {

inline constexpr std::size_t kMaxField = kSharedTextSize - 1;

bool IsQuoteMark(unsigned char c) { return c == '"' || c == '\'' || c == '^'; }
// The blanks PeekNonBlank passes over.
bool IsFieldBlank(unsigned char c) { return c == ' ' || c == '\t' || c == 0xA0; }

// The text of a field as the tokenizer first sees it: a plain number is converted here,
// blanks alone are no cell; anything else (a NUL among the bytes included) is left to the
// tokenizer.
void Classify(BlockCell& cell, BlockLines& out) {
  char* text = out.texts.data() + cell.text;
  std::size_t n = cell.length;
  if (cell.cut || std::memchr(text, '\0', n) != nullptr) return;
  bool blank = true;
  for (std::size_t i = 0; i < n && blank; ++i) blank = IsFieldBlank(static_cast<unsigned char>(text[i]));
  if (blank) {
    cell.kind = kBlockCellEmpty;
    return;
  }
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
  double value = 0;
  const int kind = PlainNumber(text, n, value);
  if (kind == 0) return;
  text[n] = '\0';
  cell.length = static_cast<std::uint16_t>(n);
  cell.kind = static_cast<std::uint8_t>(kind);
  cell.value = value;
}

// The fields of one line (its line end not included), ReadField after ReadField: a field
// ended by a comma is a cell even when empty; one ended by a blank passes the blanks and
// one comma after it; the line's end ends the last field, which is a cell when it holds a
// character. Tab-delimited, no blanks are passed before a field and every separator ends
// a cell.
void CutLine(const char* p, const char* e, std::uint32_t line, const DelimiterRules& rules, BlockLines& out) {
  const bool tab_mode = rules.tab_delimited;
  const bool comma = rules.comma_separates;
  const bool blank = rules.blank_separates;
  const bool tab = tab_mode || blank;
  std::int32_t column = 0;
  for (;;) {
    if (!tab_mode) {
      while (p < e && IsFieldBlank(static_cast<unsigned char>(*p))) ++p;
    }
    BlockCell cell;
    const std::size_t start = out.texts_used;
    if (out.texts.size() < start + kMaxField + 1) out.texts.resize(std::max(2 * out.texts.size(), start + kMaxField + 1));
    cell.text = static_cast<std::uint32_t>(start);
    int quote = 0;
    int stop = 0;  // the separator that ended the field; 0: the line's end
    std::size_t n = 0;
    char* text = out.texts.data() + start;
    for (; p < e; ++p) {
      const auto b = static_cast<unsigned char>(*p);
      if (quote != 0 && b == quote) {
        quote = 0;
      } else if (quote == 0) {
        if ((b == ',' && comma) || (b == '\t' && tab) || (b == ' ' && blank)) {
          stop = b;
          ++p;
          break;
        }
        if (n == 0 && IsQuoteMark(b)) quote = b;
      }
      if (n < kMaxField) text[n++] = static_cast<char>(b);
      else cell.cut = true;
    }
    text[n] = '\0';
    out.texts_used = start + n + 1;
    cell.length = static_cast<std::uint16_t>(n);
    cell.line = line;
    bool is_cell = n > 0;
    if (tab_mode) {
      is_cell = is_cell || stop != 0;
    } else if (stop == ',') {
      is_cell = true;
    } else if (stop != 0) {  // a blank or a tab: the blanks and one comma after it are passed
      while (p < e && IsFieldBlank(static_cast<unsigned char>(*p))) ++p;
      if (p < e && *p == ',' && comma) ++p;
    }
    if (!is_cell) {
      out.texts_used = start;
      return;
    }
    cell.column = column++;
    Classify(cell, out);
    out.cells.push_back(cell);
    if (stop == 0) return;
  }
}

}  // namespace

void BlockLines::Clear() {
  cells.clear();
  texts_used = 0;
  lines = 0;
  line_ends = 0;
  last_line_end = -1;
}

void CutBlockLines(const char* bytes, std::size_t size, bool final, const DelimiterRules& rules,
                   BlockLines& out) {
  out.Clear();
  const char* p = bytes;
  const char* end = bytes + size;
  while (p < end) {
    const char* e = p;
    while (e < end && *e != '\n' && *e != '\r') ++e;
    if (e == end && !final) break;  // the caller gives whole lines only
    CutLine(p, e, out.lines++, rules, out);
    if (e == end) break;
    ++out.line_ends;
    out.last_line_end = e + 1 - bytes;
    p = e + 1;
    if (*e == '\r' && p < end && *p == '\n') ++p;
  }
}

std::size_t WholeLinesEnd(const char* bytes, std::size_t size, bool final) {
  std::size_t i = size;
  if (!final && i > 0 && bytes[i - 1] == '\r') --i;
  while (i > 0 && bytes[i - 1] != '\n' && bytes[i - 1] != '\r') --i;
  return i;
}

void SplitAtLineEnds(const char* bytes, std::size_t size, std::size_t parts, std::vector<std::size_t>& ends) {
  ends.clear();
  std::size_t from = 0;
  for (std::size_t k = 1; k < parts; ++k) {
    std::size_t j = std::max(from, size / parts * k);
    while (j < size && bytes[j] != '\n' && bytes[j] != '\r') ++j;
    if (j < size && bytes[j] == '\r' && j + 1 < size && bytes[j + 1] == '\n') ++j;
    if (j + 1 >= size) break;
    ends.push_back(j + 1);
    from = j + 1;
  }
  ends.push_back(size);
}

}  // namespace quob::datafiles
