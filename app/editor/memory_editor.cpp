// The in-memory editing component.
#include "app/editor/memory_editor.h"

#include <algorithm>
#include <cctype>

namespace quob::editor {

namespace {

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

// Rebuilds the table from the text on each call, so it cannot go stale after an edit; every line
// query pays for a full scan. The first entry is 0 even for an empty text, so there is at least
// one line. A line end as the last character opens one more, empty line: "ab\n" gives {0, 3}.
std::vector<Position> MemoryEditor::LineStarts() const {
  std::vector<Position> starts{0};
  const auto n = static_cast<Position>(text_.size());
  for (Position i = 0; i < n; ++i) {
    // CR LF counts as one line end: stepping onto the LF puts the next start behind the pair,
    // where "a\r\nb" gives {0, 3}.
    if (text_[i] == '\r' && i + 1 < n && text_[i + 1] == '\n') ++i;
    if (IsLineEnd(text_[i])) starts.push_back(i + 1);
  }
  return starts;
}

Position MemoryEditor::Clamp(Position position) const {
  return std::clamp<Position>(position, 0, Length());
}

// Edits call this before they touch the text, since the snapshot must hold the state to return to.
// False means read-only, and the caller must then leave the text alone.
bool MemoryEditor::BeforeChange() {
  if (read_only_) return false;
  ++changes_;
  // Later edits of a group still count as changes but share the snapshot and state id of the first
  // one.
  if (group_depth_ > 0 && group_recorded_) return true;
  undo_.push_back({text_, anchor_, caret_, state_id_});
  redo_.clear();
  // Ids are not reused, so a state reached after an undo cannot pass for the saved one: save at id
  // 1, undo to 0, edit, and the new state is 2, still modified.
  state_id_ = next_id_++;
  if (group_depth_ > 0) group_recorded_ = true;
  return true;
}

void MemoryEditor::EndUndoAction() {
  // Only the outermost end closes the group; an end without a begin is ignored.
  if (group_depth_ > 0 && --group_depth_ == 0) group_recorded_ = false;
}

void MemoryEditor::Undo() {
  if (undo_.empty()) return;
  // The current state goes to the other history before it is overwritten, which is what lets Redo
  // come back to it.
  redo_.push_back({text_, anchor_, caret_, state_id_});
  Snapshot& s = undo_.back();
  text_ = std::move(s.text);
  anchor_ = caret_ = std::min(s.anchor, s.caret);
  // Taking the old id back makes IsModified false again when the undo lands on the save point.
  state_id_ = s.id;
  undo_.pop_back();
}

void MemoryEditor::Redo() {
  if (redo_.empty()) return;
  undo_.push_back({text_, anchor_, caret_, state_id_});
  Snapshot& s = redo_.back();
  text_ = std::move(s.text);
  // Clamp measures the text just restored, so the text has to be assigned first.
  anchor_ = caret_ = Clamp(s.caret);
  state_id_ = s.id;
  redo_.pop_back();
}

// State id and save point stay as they are: a modified text is still modified afterwards.
void MemoryEditor::EmptyUndoBuffer() {
  undo_.clear();
  redo_.clear();
}

void MemoryEditor::SetText(std::string_view bytes) {
  if (!BeforeChange()) return;
  text_.assign(bytes);
  anchor_ = caret_ = 0;
}

std::string MemoryEditor::GetTextRange(Position from, Position to) const {
  from = Clamp(from);
  to = Clamp(to);
  if (to <= from) return {};
  return text_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

char MemoryEditor::CharAt(Position position) const {
  return position >= 0 && position < Length() ? text_[static_cast<std::size_t>(position)] : '\0';
}

void MemoryEditor::InsertText(Position position, std::string_view bytes) {
  if (bytes.empty() || !BeforeChange()) return;
  // A negative position means the caret.
  position = position < 0 ? caret_ : Clamp(position);
  text_.insert(static_cast<std::size_t>(position), bytes);
  const auto n = static_cast<Position>(bytes.size());
  // Strictly greater: an anchor or caret exactly at the insertion point stays in front of the new
  // text. AddText relies on its own step to move behind it.
  if (anchor_ > position) anchor_ += n;
  if (caret_ > position) caret_ += n;
}

void MemoryEditor::AppendText(std::string_view bytes) {
  if (bytes.empty() || !BeforeChange()) return;
  text_.append(bytes);
}

void MemoryEditor::AddText(std::string_view bytes) {
  const Position at = caret_;
  InsertText(at, bytes);
  anchor_ = caret_ = at + static_cast<Position>(bytes.size());
}

void MemoryEditor::DeleteRange(Position position, Position length) {
  position = Clamp(position);
  const Position end = Clamp(position + length);
  // An empty or negative range leaves before BeforeChange, so it adds no undo step and no change
  // count.
  if (end <= position || !BeforeChange()) return;
  text_.erase(static_cast<std::size_t>(position), static_cast<std::size_t>(end - position));
  // Ends behind the deleted range move left by its length, and those inside it fall to its start.
  // Deleting 2 to 5 takes 7 to 4, 3 to 2 and leaves 1.
  auto shift = [&](Position& p) {
    if (p >= end) p -= end - position;
    else if (p > position) p = position;
  };
  shift(anchor_);
  shift(caret_);
}

void MemoryEditor::ReplaceSelection(std::string_view bytes) {
  if (read_only_) return;
  const Position start = SelectionStart();
  // The depth is remembered so that the closing loop ends just the group opened here and a
  // caller's own group stays open.
  const int depth = group_depth_;
  BeginUndoAction();  // one step, as the component records it
  DeleteRange(start, SelectionEnd() - start);
  // The caret must sit at the start of the old selection before AddText, which inserts at the
  // caret.
  anchor_ = caret_ = start;
  AddText(bytes);
  while (group_depth_ > depth) EndUndoAction();
}

void MemoryEditor::Clear() {
  if (SelectionEnd() > SelectionStart()) DeleteRange(SelectionStart(), SelectionEnd() - SelectionStart());
  else DeleteRange(caret_, 1);
}

namespace {
std::string& Clipboard() {
  static std::string clipboard;  // the in-memory clipboard the in-memory editors share
  return clipboard;
}
}  // namespace

void MemoryEditor::Cut() {
  Copy();
  // Without a selection Clear would delete the character at the caret, so nothing is cut then.
  if (SelectionEnd() > SelectionStart()) Clear();
}

void MemoryEditor::Copy() {
  if (SelectionEnd() > SelectionStart()) Clipboard() = GetTextRange(SelectionStart(), SelectionEnd());
}

void MemoryEditor::Paste() { ReplaceSelection(Clipboard()); }

bool MemoryEditor::CanPaste() const { return !Clipboard().empty(); }

void MemoryEditor::SetSelection(Position anchor, Position caret) {
  // The caret is settled first because a negative anchor takes its value. A negative caret means
  // the end of the text.
  caret_ = caret < 0 ? Length() : Clamp(caret);
  anchor_ = anchor < 0 ? caret_ : Clamp(anchor);
}

Position MemoryEditor::LineFromPosition(Position position) const {
  const std::vector<Position> starts = LineStarts();
  auto it = std::upper_bound(starts.begin(), starts.end(), Clamp(position));
  return static_cast<Position>(it - starts.begin()) - 1;
}

Position MemoryEditor::PositionFromLine(Position line) const {
  const std::vector<Position> starts = LineStarts();
  if (line < 0) return -1;
  if (line >= static_cast<Position>(starts.size())) return -1;
  return starts[static_cast<std::size_t>(line)];
}

Position MemoryEditor::LineEndPosition(Position line) const {
  Position p = PositionFromLine(line);
  // A line that does not exist, negative ones included, ends at the end of the text.
  if (p < 0) return Length();
  while (p < Length() && !IsLineEnd(text_[static_cast<std::size_t>(p)])) ++p;
  return p;
}

std::string MemoryEditor::GetLine(Position line) const {
  const Position start = PositionFromLine(line);
  if (start < 0) return {};
  // The range runs to the next line's start, so the line comes with its line end; the last line
  // runs to the end of the text.
  const Position next = PositionFromLine(line + 1);
  return GetTextRange(start, next < 0 ? Length() : next);
}

int MemoryEditor::LineState(Position line) const {
  auto it = line_states_.find(line);
  return it == line_states_.end() ? 0 : it->second;
}

std::string ToEcmaPattern(std::string_view pattern, bool posix) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // The two notations are swapped: \(a\)( becomes (a)\( in the result.
    if (!posix && c == '\\' && i + 1 < pattern.size() && (pattern[i + 1] == '(' || pattern[i + 1] == ')')) {
      out += pattern[++i];
    } else if (!posix && (c == '(' || c == ')')) {
      out += '\\';
      out += c;
    } else {
      out += c;
      // An escaped character is copied along with its backslash. Otherwise the second backslash of
      // \\( would be taken as the escape of the parenthesis.
      if (c == '\\' && i + 1 < pattern.size()) out += pattern[++i];
    }
  }
  return out;
}

std::string ExpandReplacement(std::string_view replacement, const std::vector<std::string>& groups) {
  std::string out;
  for (std::size_t i = 0; i < replacement.size(); ++i) {
    const char c = replacement[i];
    // A lone backslash at the very end is kept as it is.
    if (c != '\\' || i + 1 == replacement.size()) {
      out += c;
      continue;
    }
    const char d = replacement[++i];
    if (d >= '0' && d <= '9') {
      const auto g = static_cast<std::size_t>(d - '0');
      // A number without a tagged text adds nothing. With the groups "ab" and "b", \1-\0 gives
      // b-ab.
      if (g < groups.size()) out += groups[g];
    } else if (d == 'n') {
      out += '\n';
    } else if (d == 't') {
      out += '\t';
    } else if (d == 'r') {
      out += '\r';
    } else {
      out += d;
    }
  }
  return out;
}

FoundRange MemoryEditor::FindPlain(int flags, Position from, Position to, std::string_view text) const {
  // An end before the start asks for a backward search; the limits are then swapped so that lo is
  // the lower one.
  const bool backward = to < from;
  const Position lo = Clamp(backward ? to : from);
  const Position hi = Clamp(backward ? from : to);
  const auto n = static_cast<Position>(text.size());
  if (n == 0) return {};
  auto equal = [&](Position at) {
    for (Position k = 0; k < n; ++k) {
      const char a = text_[static_cast<std::size_t>(at + k)];
      const char b = text[static_cast<std::size_t>(k)];
      if ((flags & kFindMatchCase) ? a != b : Lower(a) != Lower(b)) return false;
    }
    return true;
  };
  if (backward) {
    // Starts at the last place where the whole text still fits before hi, so the match nearest the
    // upper limit wins.
    for (Position at = hi - n; at >= lo; --at)
      if (equal(at)) return {at, at + n};
  } else {
    for (Position at = lo; at + n <= hi; ++at)
      if (equal(at)) return {at, at + n};
  }
  return {};
}

FoundRange MemoryEditor::FindRegex(int flags, Position from, Position to, std::string_view text) {
  const bool backward = to < from;
  const Position lo = Clamp(backward ? to : from);
  const Position hi = Clamp(backward ? from : to);
  auto options = std::regex::ECMAScript;
  if (!(flags & kFindMatchCase)) options |= std::regex::icase;
  std::regex re;
  try {
    re = std::regex(ToEcmaPattern(text, (flags & kFindPosix) != 0), options);
  } catch (const std::regex_error&) {
    return {};  // a malformed expression finds nothing, as in the component
  }
  FoundRange best;
  // The component matches within one line at a time.
  for (Position line = LineFromPosition(lo); line < LineCount(); ++line) {
    const Position ls = PositionFromLine(line);
    if (ls > hi) break;
    const Position begin = std::max(ls, lo);
    const Position end = std::min(LineEndPosition(line), hi);
    // A start behind the line's text, such as on the LF of a CR LF, leaves nothing to search in
    // this line.
    if (end < begin) continue;
    auto mflags = std::regex_constants::match_default;
    // When the search begins or stops inside a line, ^ and $ must not match at that artificial
    // edge. The character before begin remains visible to word boundary tests.
    if (begin > ls) mflags |= std::regex_constants::match_not_bol | std::regex_constants::match_prev_avail;
    if (end < LineEndPosition(line)) mflags |= std::regex_constants::match_not_eol;
    for (std::cregex_iterator it(text_.c_str() + begin, text_.c_str() + end, re, mflags), stop; it != stop;
         ++it) {
      const Position s = begin + it->position(0);
      best = {s, s + it->length(0)};
      // Replaced only on a match, so ReplaceTarget expands \0 to \9 from the last regular search
      // that found something.
      groups_.clear();
      for (std::size_t g = 0; g < it->size(); ++g) groups_.push_back((*it)[g].str());
      // Forward, the first match is the answer. Backward, the scan still runs left to right and
      // the last match, with its groups, remains.
      if (!backward) return best;
    }
  }
  return best;
}

FoundRange MemoryEditor::FindText(int flags, Position from, Position to, std::string_view text) {
  return (flags & kFindRegExp) ? FindRegex(flags, from, to, text) : FindPlain(flags, from, to, text);
}

void MemoryEditor::TargetFromSelection() {
  target_start_ = SelectionStart();
  target_end_ = SelectionEnd();
}

Position MemoryEditor::ReplaceTarget(std::string_view bytes, bool regexp) {
  const std::string replacement = regexp ? ExpandReplacement(bytes, groups_) : std::string(bytes);
  const int depth = group_depth_;
  BeginUndoAction();
  DeleteRange(target_start_, target_end_ - target_start_);
  InsertText(target_start_, replacement);
  while (group_depth_ > depth) EndUndoAction();
  // The target now covers the replacement, so a further call would replace that text.
  target_end_ = target_start_ + static_cast<Position>(replacement.size());
  return static_cast<Position>(replacement.size());
}

Position MemoryEditor::BraceMatch(Position position) const {
  static constexpr std::string_view kOpen = "([{", kClose = ")]}";
  const char c = CharAt(position);
  int direction = 0;
  char partner = 0;
  if (auto k = kOpen.find(c); c != 0 && k != std::string_view::npos) {
    direction = 1;
    partner = kClose[k];
  } else if (auto j = kClose.find(c); c != 0 && j != std::string_view::npos) {
    direction = -1;
    partner = kOpen[j];
  } else {
    return -1;
  }
  int depth = 0;
  for (Position p = position; p >= 0 && p < Length(); p += direction) {
    const char d = CharAt(p);
    // The starting bracket counts itself, so depth is 1 after the first step. In "(a(b))" from 0
    // it goes 1, 2, 1, 0 and the answer is 5. Other kinds of brackets are ignored.
    if (d == c) ++depth;
    else if (d == partner && --depth == 0) return p;
  }
  return -1;
}

void MemoryEditor::BraceHighlight(Position a, Position b) {
  brace_a_ = a;
  brace_b_ = b;
  brace_bad_ = -1;
}

void MemoryEditor::BraceBadLight(Position position) {
  brace_bad_ = position;
  brace_a_ = brace_b_ = -1;
}

void MemoryEditor::MarkerDeleteAll(int marker) {
  // Entries stay in the map even with no bit left, which is why the searches test the mask and not
  // mere presence.
  for (auto& [line, bits] : markers_) bits &= ~(1 << marker);
}

Position MemoryEditor::MarkerNext(Position line, int mask) const {
  // The search includes the given line itself.
  for (auto it = markers_.lower_bound(line); it != markers_.end(); ++it)
    if (it->second & mask) return it->first;
  return -1;
}

Position MemoryEditor::MarkerPrevious(Position line, int mask) const {
  Position found = -1;
  // The map is ordered by line, so the last hit not beyond the line is the nearest one.
  for (const auto& [l, bits] : markers_)
    if (l <= line && (bits & mask)) found = l;
  return found;
}

void MemoryEditor::AnnotationSetText(Position line, const char* text) {
  if (text == nullptr) annotations_.erase(line);
  else annotations_[line] = text;
}

std::string MemoryEditor::AnnotationText(Position line) const {
  auto it = annotations_.find(line);
  return it == annotations_.end() ? std::string() : it->second;
}

int MemoryEditor::AnnotationLines(Position line) const {
  auto it = annotations_.find(line);
  if (it == annotations_.end() || it->second.empty()) return 0;
  // A trailing LF counts as one more line: "a\nb" has 2 lines and "a\n" has 2 as well.
  return 1 + static_cast<int>(std::count(it->second.begin(), it->second.end(), '\n'));
}

}  // namespace quob::editor
