// Compiling a pattern into a row of single-character items with their repeats, anchors and
// group marks, and matching it by backtracking (repeats are greedy and give back).
#include "services/findinfiles/re_search.h"

#include <cctype>
#include <cstring>

namespace quob::services::findinfiles {

namespace {

// Turns a pattern into a row of nodes and runs that row against one line at a time. Compile
// refills nodes_ and classes_ and derives required_; Execute may be relied on only after Compile
// has returned null, because an error leaves the row half built. Execute picks the starting places
// and MatchHere walks the row from each, calling itself for repeats. The line, the match end and
// the group marks live in mutable members, so one object cannot run two matches at the same time,
// even though Execute is const.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The character of a one-letter escape, or -1 for a letter that names a class or nothing.
int EscapedCharacter(char c) {
  // Here "\b" is a backspace, not a word boundary; boundaries are written "\<" and "\>". On -1 the
  // callers take the letter itself.
  switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return -1;
  }
}

// The class of "\d", "\s", "\w" and their complements; false for another letter.
bool EscapedClass(char c, std::bitset<256>& set) {
  set.reset();
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int b = 0; b < 256; ++b) {
    const auto u = static_cast<unsigned char>(b);
    if (lower == 'd') set[b] = std::isdigit(u) != 0;
    else if (lower == 's') set[b] = u == ' ' || (u >= '\t' && u <= '\r');
    else if (lower == 'w') set[b] = IsWordCharacter(u);
    else return false;
  }
  // A capital letter asks for the complement: for "\D" the loop sets the ten digits and the flip
  // leaves the other 246 bytes.
  if (c != lower) set.flip();
  return true;
}

// Reads "\xHH" at i (i on the "x"); -1 when no hex digit follows.
int ReadHex(std::string_view pattern, std::size_t& i) {
  // At most two digits are taken, so "\x414" is the character 0x41 followed by a plain "4". The
  // index stops on the last digit used, because the caller's loop steps past it.
  int value = 0, digits = 0;
  while (digits < 2 && i + 1 < pattern.size() && HexValue(pattern[i + 1]) >= 0) {
    value = value * 16 + HexValue(pattern[++i]);
    ++digits;
  }
  return digits > 0 ? value : -1;
}

}  // namespace

// Counting the bytes from 128 on keeps a UTF-8 letter outside ASCII, whose bytes all lie there,
// from splitting a word.
bool IsWordCharacter(unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c >= 128; }

std::uint8_t RESearch::Fold(unsigned char c) const {
  return case_sensitive_ ? c : static_cast<std::uint8_t>(std::tolower(c));
}

// Reads a "[...]" class; i is on the "[" and ends on the "]".
const char* RESearch::ReadClass(std::string_view pattern, std::size_t& i, std::bitset<256>& set) const {
  set.reset();
  ++i;
  bool negate = false;
  if (i < pattern.size() && pattern[i] == '^') {
    negate = true;
    ++i;
  }
  // A "]" directly after "[" or "[^" is a member, not the end: "[]a]" holds "]" and "a".
  bool first = true;
  int previous = -1;  // the last single character, for a range
  for (;; ++i) {
    if (i >= pattern.size()) return "Missing ] in character class";
    char c = pattern[i];
    if (c == ']' && !first) break;
    first = false;
    int value = static_cast<unsigned char>(c);
    if (c == '\\' && i + 1 < pattern.size()) {
      const char e = pattern[++i];
      std::bitset<256> named;
      if (EscapedClass(e, named)) {
        set |= named;
        // A named class cannot begin a range, so a "-" after it is taken as a plain character.
        previous = -1;
        continue;
      }
      if (e == 'x') {
        value = ReadHex(pattern, i);
        if (value < 0) value = 'x';
      } else {
        const int control = EscapedCharacter(e);
        value = control >= 0 ? control : static_cast<unsigned char>(e);
      }
    } else if (c == '-' && previous >= 0 && i + 1 < pattern.size() && pattern[i + 1] != ']') {
      int last = static_cast<unsigned char>(pattern[++i]);
      if (pattern[i] == '\\' && i + 1 < pattern.size()) {
        const char e = pattern[++i];
        const int control = EscapedCharacter(e);
        last = control >= 0 ? control : static_cast<unsigned char>(e);
      }
      if (last < previous) return "Reversed range in character class";
      for (int b = previous; b <= last; ++b) set[b] = true;
      // The end of a range does not begin another: "[a-c-e]" holds a, b, c, "-" and e.
      previous = -1;
      continue;
    }
    set[value] = true;
    previous = value;
  }
  // Both cases have to be added before the negation. For "[^a]" the set becomes a and A, and the
  // flip excludes both; flipping first would leave A in the set, and folding would then bring a
  // back.
  if (!case_sensitive_) {
    for (int b = 0; b < 256; ++b) {
      if (!set[b]) continue;
      set[std::tolower(b)] = true;
      set[std::toupper(b)] = true;
    }
  }
  if (negate) set.flip();
  return nullptr;
}

const char* RESearch::Compile(std::string_view pattern, bool case_sensitive) {
  case_sensitive_ = case_sensitive;
  nodes_.clear();
  classes_.clear();
  if (pattern.empty()) return "No previous regular expression";
  int groups = 0;
  // A stack of the groups still open. In "\(a\(b\)\)" it holds 1 and 2, so the first "\)" closes
  // group 2 and the second closes group 1.
  int open[10] = {};
  int depth = 0;
  bool closed[10] = {};
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '*' || c == '+' || c == '?') {
      if (nodes_.empty()) return "Empty closure";
      Node& last = nodes_.back();
      // Repeats are allowed on single-character items alone, not on groups, references or anchors.
      // MatchHere depends on this: it gives back a repeat one character at a time.
      if (last.op != Op::kChar && last.op != Op::kAny && last.op != Op::kClass) return "Illegal closure";
      if (last.repeat != Repeat::kOnce) return "Repeated closure";
      last.repeat = c == '*' ? Repeat::kStar : c == '+' ? Repeat::kPlus : Repeat::kOptional;
      continue;
    }
    Node node{Op::kChar, Repeat::kOnce, 0, 0};
    // "^" is an anchor only as the first character of the pattern and "$" only as the last;
    // elsewhere they match themselves.
    if (c == '^' && i == 0) {
      node.op = Op::kBol;
    } else if (c == '$' && i + 1 == pattern.size()) {
      node.op = Op::kEol;
    } else if (c == '.') {
      node.op = Op::kAny;
    } else if (c == '[') {
      std::bitset<256> set;
      if (const char* error = ReadClass(pattern, i, set)) return error;
      node.op = Op::kClass;
      node.klass = static_cast<std::uint16_t>(classes_.size());
      classes_.push_back(set);
    } else if (c == '\\') {
      if (i + 1 >= pattern.size()) return "Trailing backslash";
      const char e = pattern[++i];
      std::bitset<256> named;
      if (e == '(') {
        if (groups == 9) return "Too many \\(";
        open[depth++] = ++groups;
        node.op = Op::kOpen;
        node.value = static_cast<std::uint8_t>(groups);
      } else if (e == ')') {
        if (depth == 0) return "Unmatched \\)";
        if (!nodes_.empty() && nodes_.back().op == Op::kOpen) return "Null pattern inside \\(\\)";
        const int g = open[--depth];
        closed[g] = true;
        node.op = Op::kClose;
        node.value = static_cast<std::uint8_t>(g);
      } else if (e >= '1' && e <= '9') {
        const int g = e - '0';
        // A reference needs a group that is already closed, so "\(a\1\)" is refused. Both marks
        // have therefore been set by the time MatchHere reaches the reference.
        if (g > groups || !closed[g]) return "Undetermined reference";
        node.op = Op::kRef;
        node.value = static_cast<std::uint8_t>(g);
      } else if (e == '<') {
        node.op = Op::kBow;
      } else if (e == '>') {
        node.op = Op::kEow;
      } else if (EscapedClass(e, named)) {
        node.op = Op::kClass;
        node.klass = static_cast<std::uint16_t>(classes_.size());
        classes_.push_back(named);
      } else if (e == 'x') {
        const int value = ReadHex(pattern, i);
        node.value = Fold(static_cast<unsigned char>(value < 0 ? 'x' : value));
      } else {
        const int control = EscapedCharacter(e);
        node.value = Fold(static_cast<unsigned char>(control >= 0 ? control : e));
      }
    } else {
      node.value = Fold(static_cast<unsigned char>(c));
    }
    nodes_.push_back(node);
  }
  if (depth != 0) return "Unmatched \\(";
  // Without alternatives, and with repeats on single items only, every plain character
  // outside a repeat is part of every match: the longest run of them filters lines.
  required_.clear();
  std::string run;
  // Group marks take up no characters and do not break a run: "ab\(cd\)e" gives "abcde". Of two
  // runs of equal length the first is kept.
  for (const Node& node : nodes_) {
    if (node.op == Op::kChar && node.repeat == Repeat::kOnce) {
      run += static_cast<char>(node.value);
    } else if (node.op != Op::kOpen && node.op != Op::kClose) {
      if (run.size() > required_.size()) required_ = run;
      run.clear();
    }
  }
  if (run.size() > required_.size()) required_ = run;
  // The run holds folded characters while Execute searches the raw line, so with case ignored
  // "linreg" would wrongly rule out a line holding "LINREG".
  if (!case_sensitive_) required_.clear();
  return nullptr;
}

bool RESearch::Single(const Node& node, unsigned char c) const {
  switch (node.op) {
    case Op::kChar: return Fold(c) == node.value;
    case Op::kAny: return true;
    // The byte is looked up unfolded, as ReadClass has already put both cases into the set.
    case Op::kClass: return classes_[node.klass][c];
    default: return false;
  }
}

bool RESearch::MatchHere(std::size_t i, std::size_t p) const {
  const std::size_t n = nodes_.size();
  for (; i < n; ++i) {
    const Node& node = nodes_[i];
    switch (node.op) {
      case Op::kBol:
        if (p != 0) return false;
        continue;
      case Op::kEol:
        if (p != length_) return false;
        continue;
      case Op::kBow:
        if (p >= length_ || !IsWordCharacter(line_[p]) || (p > 0 && IsWordCharacter(line_[p - 1]))) return false;
        continue;
      case Op::kEow:
        if (p == 0 || !IsWordCharacter(line_[p - 1]) || (p < length_ && IsWordCharacter(line_[p]))) return false;
        continue;
      case Op::kOpen:
        // Marks are not restored when an attempt fails. Another attempt passes again through the
        // nodes after the point it resumes from and overwrites them.
        group_start_[node.value] = p;
        continue;
      case Op::kClose:
        group_end_[node.value] = p;
        continue;
      case Op::kRef: {
        const std::size_t from = group_start_[node.value];
        const std::size_t k = group_end_[node.value] - from;
        // Checks that enough of the line is left before comparing. For "\(ab\)\1" on "abab", k is
        // 2 and p is 2, so exactly the two needed characters remain.
        if (length_ - p < k) return false;
        for (std::size_t j = 0; j < k; ++j)
          if (Fold(line_[from + j]) != Fold(line_[p + j])) return false;
        p += k;
        continue;
      }
      default:
        break;
    }
    if (node.repeat == Repeat::kOnce) {
      if (p >= length_ || !Single(node, line_[p])) return false;
      ++p;
      continue;
    }
    const std::size_t most = node.repeat == Repeat::kOptional ? 1 : length_ - p;
    std::size_t k = 0;
    while (k < most && p + k < length_ && Single(node, line_[p + k])) ++k;
    const std::size_t least = node.repeat == Repeat::kPlus ? 1 : 0;
    if (k < least) return false;
    // Tries the longest run first, then gives back one character at a time down to the least
    // count. For "a+ab" on "aaab", k is 3; the rest fails after three characters and matches after
    // two. The condition compares before it decrements, so the loop also ends correctly when least
    // is 0.
    for (std::size_t j = k + 1; j-- > least;)
      if (MatchHere(i + 1, p + j)) return true;
    return false;
  }
  end_ = p;
  return true;
}

bool RESearch::Execute(const char* line, std::size_t length, std::size_t& start, std::size_t& end) const {
  if (nodes_.empty()) return false;
  if (required_.size() > 1 && std::string_view(line, length).find(required_) == std::string_view::npos) return false;
  line_ = reinterpret_cast<const unsigned char*>(line);
  length_ = length;
  const Node& first = nodes_.front();
  if (first.op == Op::kBol) {
    if (!MatchHere(0, 0)) return false;
    start = 0;
    end = end_;
    return true;
  }
  // A plain first character: only the places holding it can start a match.
  const bool literal_start = first.op == Op::kChar && first.repeat == Repeat::kOnce &&
                             (case_sensitive_ || std::tolower(first.value) == std::toupper(first.value));
  // The position behind the last character is tried too, so that "$" or "x*" can match there with
  // no characters. The first start that succeeds wins, which makes the match the leftmost one.
  for (std::size_t s = 0; s <= length; ++s) {
    if (literal_start) {
      // Jumps to the next place holding the first character: for "linreg" on "a linreg", s goes
      // from 0 to 2. If none is left, no later start can match either.
      const void* at = s < length ? std::memchr(line + s, first.value, length - s) : nullptr;
      if (at == nullptr) return false;
      s = static_cast<std::size_t>(static_cast<const char*>(at) - line);
    }
    if (MatchHere(0, s)) {
      start = s;
      end = end_;
      return true;
    }
  }
  return false;
}

}  // namespace quob::services::findinfiles
