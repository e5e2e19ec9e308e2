// The line rewrites of the editing commands.
#include "app/editor/line_rewrites.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace quob::editor {

namespace {

//! Calls rebuild for each line (without its line end and carriage returns) and joins the
//! results with LF, keeping a last line without a line end so.
std::string EachLine(std::string_view text, const std::function<void(std::string_view, std::string&)>& rebuild) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  std::string line;
  std::size_t at = 0;
  // A text ending in LF stops here without a further empty line, so rebuild is not called for a
  // line that does not exist.
  while (at < text.size()) {
    const std::size_t lf = text.find('\n', at);
    const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
    line.clear();
    // Drops carriage returns anywhere in the line, so CRLF text comes back with plain LF.
    for (std::size_t i = at; i < end; ++i)
      if (text[i] != '\r') line += text[i];
    rebuild(line, out);
    if (lf != std::string_view::npos) out += '\n';
    at = end + 1;
  }
  return out;
}

bool IsRegexSpace(char c) { return c == ' ' || (c >= 9 && c <= 13); }

std::string_view SkipSpace(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && IsRegexSpace(line[i])) ++i;
  return line.substr(i);
}

// Only the text is folded to upper case, so word must be given in capitals.
bool StartsWithNoCase(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

}  // namespace

std::string CommentLinesText(std::string_view text) {
  return EachLine(text, [](std::string_view line, std::string& out) {
    out += '*';
    out += line;
  });
}

std::string UncommentLinesText(std::string_view text) {
  return EachLine(text, [](std::string_view line, std::string& out) {
    // Takes off one star, and only in the first column: "**x" becomes "*x", while " *x" stays as
    // it is.
    out += !line.empty() && line[0] == '*' ? line.substr(1) : line;
  });
}

std::string IndentLinesText(std::string_view text, int indent) {
  // Held to 0 to 19, so a negative indent adds nothing instead of turning into a huge unsigned
  // count.
  const auto blanks = static_cast<std::size_t>(std::clamp(indent, 0, 19));
  return EachLine(text, [blanks](std::string_view line, std::string& out) {
    out.append(blanks, ' ');
    out += line;
  });
}

std::string UnindentLinesText(std::string_view text, int indent) {
  return EachLine(text, [indent](std::string_view line, std::string& out) {
    std::size_t i = 0;
    int removed = 0;
    while (i < line.size()) {
      // A tab counts as the whole indent, so blanks after it stay. With an indent of 4, six blanks
      // before a word leave two, and two blanks followed by a tab leave none.
      if (line[i] == '\t') removed = indent;
      else if (line[i] != ' ' || removed >= indent) break;
      else ++removed;
      ++i;
    }
    out += line.substr(i);
  });
}

std::string FormatCommentsText(std::string_view text, int comment_width) {
  const std::size_t first_end = text.find('\n');
  const std::string_view first = text.substr(0, first_end);
  // The star's place in the first line sets the indentation of the whole result. Without a star
  // the column stays 0, and a leading tab counts as one column.
  const std::size_t star = first.find('*');
  std::size_t column = 0;
  if (star != std::string_view::npos)
    while (column < star && (first[column] == ' ' || first[column] == '\t')) ++column;
  const std::string prefix = std::string(column, ' ') + "* ";
  // The room shrinks with the indentation but does not count the "* " of the prefix. The lower
  // bound of 0 keeps the conversion to an unsigned size from wrapping.
  const auto room = static_cast<std::size_t>(std::max(0, comment_width - static_cast<int>(column)));
  std::string out;
  std::string current;
  auto add = [&](char c) {
    // Wraps only when a further character arrives. With a room of 10, "alpha beta " holds 11
    // characters when the g of "gamma" comes, so "alpha beta" is written out and g starts the next
    // line. A word without a blank before it is not split and keeps growing.
    if (current.size() > room) {
      const std::size_t blank = current.rfind(' ');
      if (blank != std::string::npos) {
        // A blank at index 0 is dropped without writing, which would otherwise give an empty
        // comment line.
        if (blank > 0) out += prefix + current.substr(0, blank) + "\n";
        current.erase(0, blank + 1);
      }
    }
    current += c;
  };
  bool first_line = true;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t lf = text.find('\n', at);
    const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
    std::size_t i = at;
    while (i < end && (text[i] == ' ' || text[i] == '\t' || text[i] == '*')) ++i;
    // Joins the lines with a blank, so the last word of one does not run into the first word of
    // the next.
    if (!first_line) add(' ');
    first_line = false;
    for (; i < end; ++i) {
      if (text[i] == '\r') continue;
      add(text[i] == '\t' ? ' ' : text[i]);
    }
    at = end + 1;
  }
  // The last line has not been written by add, which writes only when it wraps. It gets a line end
  // only if the text had one.
  if (!current.empty()) {
    out += prefix + current;
    if (!text.empty() && text.back() == '\n') out += '\n';
  }
  return out;
}

char LowerCase1252(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
  // 0xD7 is the multiplication sign and has no lower case, though it lies among the capitals; 0xC4
  // becomes 0xE4.
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
  // These three capitals lie outside the Latin-1 range and have their small forms 16 places on;
  // 0x9F pairs with 0xFF and fits neither distance.
  if (u == 0x8A || u == 0x8C || u == 0x8E) return static_cast<char>(u + 16);
  if (u == 0x9F) return static_cast<char>(0xFF);
  return c;
}

bool IsLoopHead(std::string_view line) {
  const std::string_view rest = SkipSpace(line);
  // "DO " needs its blank, so a longer word that merely begins with DO does not match, apart from
  // DOFOR.
  return StartsWithNoCase(rest, "DO ") || StartsWithNoCase(rest, "DOFOR");
}

bool IsLoopEnd(std::string_view line) {
  const std::string_view rest = SkipSpace(line);
  // A parenthesis directly after the word rules the line out; the size test keeps a bare "END"
  // from being read past its end.
  return StartsWithNoCase(rest, "END") && !(rest.size() > 3 && rest[3] == '(');
}

}  // namespace quob::editor
