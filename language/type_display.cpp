// Display names: basic names, containers with their element in brackets,
// signatures, alternatives and parameter descriptors.
#include "language/type_display.h"

#include <cstring>

#include "language/type_table.h"

namespace quob::language {

// Turns a type id into text by walking its triple recursively. DisplayName wraps the caller's
// buffer in a TextSink, and Write picks the form by category, handing functions, pairs and
// descriptors to helpers that call Write again one level deeper. Text is appended to what the
// buffer already holds and is cut silently when it is full. Rows of the name tables are found by
// position, so their order must follow the type numbers.
const TypeNameRow kBasicTypeNames[15] = {
    {"VOI", "VOID", 0},        {"INT", "INTEGER", 1},      {"REA", "REAL", 2},
    {"COM", "COMPLEX", 3},     {"LAB", "LABEL", 4},        {"STR", "STRING", 5},
    {"EQU", "EQUATION", 6},    {"MOD", "MODEL", 7},        {"PAR", "PARMSETSCALAR", 8},
    {"REG", "REGRESSION", 9},  {"DLM", "DLM", 10},         {"REP", "REPORT", 11},
    {"MEM", "MEMORYBLOCK", 12}, {"ANY", "ANY", 13},        {"POL", "ANY", 14},
};

// The row is the category less one: category 6 reads row 5, SERIES.
const TypeNameRow kContainerTypeNames[12] = {
    {"VEC", "VECTOR", 1}, {"REC", "RECTANGULAR", 2}, {"SYM", "SYMMETRIC", 3},
    {"PAC", "PACKED", 4}, {"MAT", "MATRIX", 5},      {"SER", "SERIES", 6},
    {"FRM", "FRML", 7},   {"LIS", "LIST", 8},        {"HAS", "HASH", 9},
    {"FUN", "FUNCTION", 10}, {"CON", "CONSTANT", 11}, {"PTR", "POINTER", 12},
};

namespace {

constexpr int kMaxDepth = 64;  // a display deeper than this is cut

// Appends text to a terminated buffer of the given size.
class TextSink {
 public:
  TextSink(char* buffer, std::size_t size) : buffer_(buffer), size_(size) {
    // A size of 0 is handled first because size - 1 would wrap around to a huge length.
    length_ = size == 0 ? 0 : strnlen(buffer, size - 1);
    if (size > 0) buffer_[length_] = '\0';
  }
  // One byte is kept for the NUL: with size 8 and 2 letters present, copying stops at length 7.
  // With size 0 nothing is written.
  void Put(const char* text) {
    while (*text != '\0' && length_ + 1 < size_) buffer_[length_++] = *text++;
    if (size_ > 0) buffer_[length_] = '\0';
  }

 private:
  char* buffer_;
  std::size_t size_;
  std::size_t length_;
};

void Write(const TypeTable& table, std::int64_t id, TextSink& out, int depth);

// The element selects the wording and the extra is the type described. Element 10 has a fixed text
// and ignores the extra; numbers without a case show the bare type.
void WriteDescriptor(const TypeTable& table, const TypeTriple& t, TextSink& out, int depth) {
  const char* prefix = nullptr;
  switch (t.element) {
    case 2:
    case 3: prefix = "Variable/Array Element["; break;
    case 4: prefix = "Formula["; break;
    case 8: prefix = "Element/Array["; break;
    case 10: out.Put("REAL/Real Array/Constraint"); return;
    default: Write(table, t.extra, out, depth + 1); return;
  }
  out.Put(prefix);
  Write(table, t.extra, out, depth + 1);
  out.Put("]");
}

void WriteFunction(const TypeTable& table, const TypeTriple& t, TextSink& out, int depth) {
  out.Put("FUNCTION(");
  if (t.extra == 0)
    out.Put("VOID");
  else
    Write(table, t.extra, out, depth + 1);
  out.Put(")-->");
  Write(table, t.element, out, depth + 1);
}

// Longer lists nest in the extra, and each level adds its own separator, giving
// INTEGER,INTEGER,ANY without inner brackets.
void WritePair(const TypeTable& table, const TypeTriple& t, const char* between, TextSink& out,
               int depth) {
  Write(table, t.element, out, depth + 1);
  out.Put(between);
  Write(table, t.extra, out, depth + 1);
}

void Write(const TypeTable& table, std::int64_t id, TextSink& out, int depth) {
  // Ends the recursion even if triples refer to each other in a circle; callers still close their
  // brackets.
  if (depth > kMaxDepth) return;
  const TypeTriple& t = table.Triple(id);
  switch (t.category) {
    case kCatBasic:
      // Kinds 13 and 14 both show as ANY, and a number outside the table shows nothing.
      if (t.element >= 0 && t.element < 15) out.Put(kBasicTypeNames[t.element].display);
      return;
    case kCatFunction: WriteFunction(table, t, out, depth); return;
    case kCatConstant:
      out.Put("CONSTANT[");
      Write(table, t.element, out, depth + 1);
      out.Put("]");
      return;
    case kCatAlternative:
    case kCatOverloadSet: WritePair(table, t, " or ", out, depth); return;
    case kCatArgumentList: WritePair(table, t, ",", out, depth); return;
    case kCatDescriptor: WriteDescriptor(table, t, out, depth); return;
    // Only the first type is shown; the extra leaves no trace in the text.
    case kCatBuiltinAlternative: Write(table, t.element, out, depth + 1); return;
    default: break;
  }
  if (t.category >= kCatVector && t.category <= kCatPointer) {
    out.Put(kContainerTypeNames[t.category - 1].display);
    out.Put("[");
    Write(table, t.element, out, depth + 1);
    out.Put("]");
  }
}

}  // namespace

char* TypeTable::DisplayName(std::int64_t id, char* buffer, std::size_t size) const {
  TextSink out(buffer, size);
  Write(*this, id, out, 0);
  return buffer;
}

char* DisplayName(std::int64_t id, char* buffer, std::size_t size) {
  return GetTypeTable().DisplayName(id, buffer, size);
}

}  // namespace quob::language
