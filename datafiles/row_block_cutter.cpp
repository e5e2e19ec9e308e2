// Lines of delimited text cut into cells as the text token source cuts them.
#include "datafiles/row_block_cutter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "datafiles/shared_text.h"
#include "datafiles/table_reader.h"

namespace quob::datafiles {
namespace {

inline constexpr std::size_t kMaxField = kSharedTextSize - 1;
// A million lines of eleven numbers make 11 million cells: each is written once and read
// twice, so its size counts.
static_assert(sizeof(BlockCell) == 16);

bool IsQuoteMark(unsigned char c) { return c == '"' || c == '\'' || c == '^'; }
// The blanks PeekNonBlank passes over.
bool IsFieldBlank(unsigned char c) { return c == ' ' || c == '\t' || c == 0xA0; }

// The text of a field as the tokenizer first sees it: a plain number is converted here,
// straight from the block's bytes, blanks alone are no cell; anything else (a NUL among the
// bytes included) is left to the tokenizer.
void Classify(BlockCell& cell, const char* text, bool has_nul) {
  std::size_t n = cell.length;
  if (cell.cut || has_nul) return;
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
  cell.length = static_cast<std::uint16_t>(n);
  cell.kind = static_cast<std::uint8_t>(kind);
  cell.value = value;
}

// Bytes that stop a run of a field outside quotes, for each set of delimiter rules (index:
// comma, blank and tab separate): 1 a separator, 2 a NUL (kept, but noted).
struct SeparatorTables {
  std::uint8_t table[8][256] = {};
  constexpr SeparatorTables() {
    for (int rules = 0; rules < 8; ++rules) {
      table[rules][0] = 2;
      if (rules & 1) table[rules][static_cast<unsigned char>(',')] = 1;
      if (rules & 2) table[rules][static_cast<unsigned char>(' ')] = 1;
      if (rules & 4) table[rules][static_cast<unsigned char>('\t')] = 1;
    }
  }
};
constexpr SeparatorTables kSeparators;

// The first byte from p on before e that stops a run of a field under the rules' table (a
// separator or a NUL), or e. Sixteen bytes are looked at a time where the line has them.
const char* RunEnd(const char* p, const char* e, const std::uint8_t* separators) {
#if defined(__SSE2__)
  const __m128i nul = _mm_setzero_si128();
  const __m128i comma = _mm_set1_epi8(separators[static_cast<unsigned char>(',')] != 0 ? ',' : '\0');
  const __m128i blank = _mm_set1_epi8(separators[static_cast<unsigned char>(' ')] != 0 ? ' ' : '\0');
  const __m128i tab = _mm_set1_epi8(separators[static_cast<unsigned char>('\t')] != 0 ? '\t' : '\0');
  while (e - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, nul), _mm_cmpeq_epi8(v, comma)),
                                       _mm_or_si128(_mm_cmpeq_epi8(v, blank), _mm_cmpeq_epi8(v, tab)));
    const auto bits = static_cast<unsigned>(_mm_movemask_epi8(stops));
    if (bits != 0) return p + std::countr_zero(bits);
    p += 16;
  }
#endif
  while (p < e && separators[static_cast<unsigned char>(*p)] == 0) ++p;
  return p;
}

// The fields of one line (its line end not included), ReadField after ReadField: a field
// ended by a comma is a cell even when empty; one ended by a blank passes the blanks and
// one comma after it; the line's end ends the last field, which is a cell when it holds a
// character. Tab-delimited, no blanks are passed before a field and every separator ends
// a cell. A quote mark that begins a field holds separators up to the same mark.
void CutLine(const char* p, const char* e, const char* base, const DelimiterRules& rules, BlockLines& out) {
  const bool tab_mode = rules.tab_delimited;
  const bool comma = rules.comma_separates;
  const bool blank = rules.blank_separates;
  const std::uint8_t* separators =
      kSeparators.table[(comma ? 1 : 0) | (blank ? 2 : 0) | (tab_mode || blank ? 4 : 0)];
  for (;;) {
    if (!tab_mode) {
      while (p < e && IsFieldBlank(static_cast<unsigned char>(*p))) ++p;
    }
    // The field's bytes follow one another from here: its text is their first 255.
    const char* const text = p;
    bool has_nul = false;
    int stop = 0;  // the separator that ended the field; 0: the line's end
    while (p < e) {
      const auto b = static_cast<unsigned char>(*p);
      if (p == text && IsQuoteMark(b)) {  // up to the closing mark, which is kept too
        const char* q = p + 1;
        while (q < e && *q != static_cast<char>(b)) ++q;
        if (q < e) ++q;
        has_nul = has_nul || std::memchr(p, '\0', static_cast<std::size_t>(q - p)) != nullptr;
        p = q;
        continue;
      }
      p = RunEnd(p, e, separators);
      if (p == e) break;
      if (separators[static_cast<unsigned char>(*p)] == 2) {  // a NUL belongs to the field
        has_nul = true;
        ++p;
        continue;
      }
      stop = static_cast<unsigned char>(*p);
      break;
    }
    const auto length = static_cast<std::size_t>(p - text);
    if (stop != 0) ++p;
    BlockCell cell;
    cell.text = static_cast<std::uint32_t>(text - base);
    cell.length = static_cast<std::uint16_t>(std::min(length, kMaxField));
    cell.cut = length > kMaxField;  // characters beyond 255 are passed over
    bool is_cell = length > 0;
    if (tab_mode) {
      is_cell = is_cell || stop != 0;
    } else if (stop == ',') {
      is_cell = true;
    } else if (stop != 0) {  // a blank or a tab: the blanks and one comma after it are passed
      while (p < e && IsFieldBlank(static_cast<unsigned char>(*p))) ++p;
      if (p < e && *p == ',' && comma) ++p;
    }
    if (!is_cell) return;
    Classify(cell, text, has_nul);
    out.cells.push_back(cell);
    if (stop == 0) return;
  }
}

}  // namespace

void BlockLines::Clear() {
  cells.clear();
  ends.clear();
  line_cells.clear();
  plain.clear();
  bytes = nullptr;
  lines = 0;
  line_ends = 0;
  last_line_end = -1;
}

void CutBlockLines(const char* bytes, std::size_t size, bool final, const DelimiterRules& rules,
                   BlockLines& out) {
  out.Clear();
  out.bytes = bytes;
  const char* p = bytes;
  const char* end = bytes + size;
  // The next LF and the next CR at or after p (end: none), each looked for again only once
  // p has passed it, so that every byte is searched once for each.
  const char* lf = bytes - 1;
  const char* cr = bytes - 1;
  auto next = [end](const char* from, char c) {
    const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return found != nullptr ? static_cast<const char*>(found) : end;
  };
  while (p < end) {
    if (lf < p) lf = next(p, '\n');
    if (cr < p) cr = next(p, '\r');
    const char* e = std::min(lf, cr);
    if (e == end && !final) break;  // the caller gives whole lines only
    const std::size_t first = out.cells.size();
    out.line_cells.push_back(static_cast<std::uint32_t>(first));
    ++out.lines;
    CutLine(p, e, bytes, rules, out);
    bool plain = out.cells.size() > first;
    for (std::size_t i = first; i < out.cells.size() && plain; ++i)
      plain = out.cells[i].kind == kCellInteger || out.cells[i].kind == kCellReal;
    out.plain.push_back(plain ? 1 : 0);
    if (e == end) {
      out.ends.emplace_back();
      break;
    }
    ++out.line_ends;
    out.last_line_end = e + 1 - bytes;
    p = e + 1;
    if (*e == '\r' && p < end && *p == '\n') ++p;
    out.ends.push_back({out.last_line_end, p - bytes});
  }
  out.line_cells.push_back(static_cast<std::uint32_t>(out.cells.size()));
}

std::size_t WholeLinesEnd(const char* bytes, std::size_t size, bool final) {
  std::size_t i = size;
  if (!final && i > 0 && bytes[i - 1] == '\r') --i;
  while (i > 0 && bytes[i - 1] != '\n' && bytes[i - 1] != '\r') --i;
  return i;
}

void SplitAtLineEnds(const char* bytes, std::size_t size, std::size_t slices, std::vector<std::size_t>& ends) {
  ends.clear();
  std::size_t from = 0;
  for (std::size_t k = 1; k < slices; ++k) {
    std::size_t j = std::max(from, size / slices * k);
    while (j < size && bytes[j] != '\n' && bytes[j] != '\r') ++j;
    if (j < size && bytes[j] == '\r' && j + 1 < size && bytes[j + 1] == '\n') ++j;
    if (j + 1 >= size) break;
    ends.push_back(j + 1);
    from = j + 1;
  }
  ends.push_back(size);
}

}  // namespace quob::datafiles
