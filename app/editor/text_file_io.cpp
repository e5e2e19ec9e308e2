// Writing ranges to files, inserting files, and the save through a file beside the old one.
#include "app/editor/text_file_io.h"

#include <cstring>

#include "platform/file_system.h"

namespace quob::editor {

namespace {

bool IsDroppedAtEnd(char c) { return c == ' ' || c == '\t' || c == '\xA0'; }

void TrimLineEnd(std::string& line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
}

}  // namespace

std::string RangeFileText(const IEditor& editor, Position from, Position to) {
  std::string out;
  if (to <= from) return out;
  Position line = editor.LineFromPosition(from);
  Position start = from;  // the first line from the column of from
  std::string text;
  while (true) {
    const Position line_start = editor.PositionFromLine(line);
    text = editor.GetLine(line);
    TrimLineEnd(text);
    const Position begin = start - line_start;
    Position end = static_cast<Position>(text.size());
    if (to - line_start < end) end = to - line_start;
    std::size_t n = end > begin ? static_cast<std::size_t>(end - begin) : 0;
    while (n > 0 && IsDroppedAtEnd(text[static_cast<std::size_t>(begin) + n - 1])) --n;
    out.append(text, static_cast<std::size_t>(begin), n);
    out += '\n';
    const Position next = editor.PositionFromLine(line + 1);
    if (next < 0 || next >= to || next <= line_start) break;
    ++line;
    start = next;
  }
  return out;
}

bool WriteRange(std::FILE* stream, const IEditor& editor, Position from, Position to) {
  const std::string bytes = RangeFileText(editor, from, to);
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

InsertedRange InsertFile(std::FILE* stream, IEditor& editor, Position at) {
  InsertedRange range{at, at};
  std::rewind(stream);
  // One insertion of the whole file: no CR LF pair can be split between two, and the
  // component lays its lines out once.
  std::string bytes;
  char block[65536];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, stream)) > 0) bytes.append(block, got);
  editor.InsertText(at, bytes);
  range.end = at + static_cast<Position>(bytes.size());
  editor.SetSelection(range.start, range.start);
  return range;
}

bool SaveRangeToFile(const std::string& path, const IEditor& editor, Position from, Position to) {
  char temporary[4096];
  char target[4096];
  int error = 0;
  std::FILE* stream = platform::OpenFileBeside(path.c_str(), true, temporary, target, sizeof temporary, error);
  if (stream == nullptr) return false;
  bool ok = WriteRange(stream, editor, from, to) && platform::ReplaceWithFile(stream, temporary, target);
  if (std::fclose(stream) != 0) ok = false;
  if (!ok) std::remove(temporary);
  return ok;
}

}  // namespace quob::editor
