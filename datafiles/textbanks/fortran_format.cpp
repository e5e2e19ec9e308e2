// Compiling a Fortran-style format and walking it: repeat counts on items and groups, and
// when the format runs out, a new record from the last top-level group (or the start).
#include "datafiles/textbanks/fortran_format.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "runtime/errors/error_report.h"

namespace quob::datafiles {

namespace {

constexpr int kErrorOpenQuote = 102;
constexpr int kErrorNoDataItem = 1822;
constexpr int kErrorBadHollerith = 1824;
constexpr int kErrorBadItem = 1825;
constexpr int kErrorNoClosingParenthesis = 1826;

void SkipBlanks(const char*& p) {
  while (*p == ' ' || *p == '\t') ++p;
}

//! An unsigned number at p, or -1 when there is none.
long ReadCount(const char*& p) {
  // The digit test comes first because strtol by itself would also accept a sign or leading white
  // space. The -1 lets the caller tell a missing number from a written 0.
  if (std::isdigit(static_cast<unsigned char>(*p)) == 0) return -1;
  char* end = nullptr;
  const long n = std::strtol(p, &end, 10);
  p = end;
  return n;
}

}  // namespace

// Works in two passes: the text is cut into items, then the parentheses are paired by index so
// that a walk can jump back. The checks rely on ReportError not returning: after the test for the
// end of the text, for instance, ++p would step past the terminator.
void Fortran::Parse(const char* text) {
  items_.clear();
  const char* p = text != nullptr ? text : "";
  for (;;) {
    SkipBlanks(p);
    if (*p == '\0') break;
    const char* start = p;
    FortranItem item;
    // The number is read before the letter that gives it its meaning: 5I3 repeats a field five
    // times, 5X is five positions wide, and 5Habcde is a literal of five characters.
    const long count = ReadCount(p);
    SkipBlanks(p);
    const char code = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    if (code == '\0') runtime::ReportError(kErrorBadItem, start);
    ++p;
    item.code = code;
    if (code == '"' || code == '\'') {
      // The literal ends at the next quote of the same kind, so the other kind may stand inside
      // it.
      const char* close = std::strchr(p, code);
      if (close == nullptr) {
        const char quote[2] = {code, '\0'};
        runtime::ReportError(kErrorOpenQuote, quote);
      }
      item.code = 'H';
      item.text.assign(p, static_cast<std::size_t>(close - p));
      item.width = static_cast<std::int32_t>(item.text.size());
      p = close + 1;
    } else if (code == 'A' || code == 'I') {
      const long w = ReadCount(p);
      if (w < 0) runtime::ReportError(kErrorBadItem, start);
      item.width = static_cast<std::int32_t>(w);
    } else if (code == 'D' || code == 'E' || code == 'F' || code == 'G') {
      const long w = ReadCount(p);
      if (w < 0 || *p != '.') runtime::ReportError(kErrorBadItem, start);
      ++p;
      const long d = ReadCount(p);
      if (d < 0 || d > w) runtime::ReportError(kErrorBadItem, start);
      item.width = static_cast<std::int32_t>(w);
      item.decimals = static_cast<std::int32_t>(d);
    } else if (code == 'B') {
      const char mode = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
      if (mode != 'Z' && mode != 'N') runtime::ReportError(kErrorBadItem, start);
      item.width = mode == 'Z' ? 1 : 0;
      ++p;
    } else if (code == 'H') {
      if (count <= 0 || std::strlen(p) < static_cast<std::size_t>(count)) {
        runtime::ReportError(kErrorBadHollerith, count, "H");
      }
      item.text.assign(p, static_cast<std::size_t>(count));
      item.width = static_cast<std::int32_t>(count);
      p += count;
    } else if (code == 'X') {
      item.width = static_cast<std::int32_t>(count < 0 ? 1 : count);
    } else if (code != '(' && code != ')' && code != '/' && code != ':') {
      runtime::ReportError(kErrorBadItem, start);
    }
    // H and X have already used the number as a length and must not be repeated by it as well: 3X
    // is one item three positions wide. Without a count, or with 0, the repeat stays 1.
    if (code != 'H' && code != 'X' && code != '"' && code != '\'' && count > 0) {
      item.repeat = static_cast<std::int32_t>(count);
    }
    SkipBlanks(p);
    // The comma is optional: (I5F8.2) compiles to the same items as (I5,F8.2).
    if (*p == ',') ++p;
    items_.push_back(item);
  }

  // Nesting levels and partners of the parentheses.
  std::vector<std::size_t> open;
  // The level is taken after the push for "(" and before the pop for ")", so both halves of a pair
  // get the same one. In (I5,2(F8.2,1X)) items 2 and 5 are partners at level 2, items 0 and 6 at
  // level 1.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    FortranItem& item = items_[i];
    if (item.code == '(') {
      open.push_back(i);
      item.level = static_cast<std::int32_t>(open.size());
    } else if (item.code == ')') {
      if (open.empty()) runtime::ReportError(kErrorNoClosingParenthesis);
      item.level = static_cast<std::int32_t>(open.size());
      item.partner = open.back();
      items_[open.back()].partner = i;
      open.pop_back();
    }
  }
  // One outer pair must enclose the whole format. The partner test turns away (I5)(I5), whose last
  // parenthesis is at level 1 but closes item 3, not item 0.
  if (items_.empty() || !open.empty() || items_.back().code != ')' || items_.back().level != 1 ||
      items_.front().code != '(' || items_.back().partner != 0) {
    runtime::ReportError(kErrorNoClosingParenthesis);
  }
  bool data = false;
  reversion_ = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    data = data || IsFortranDataItem(items_[i].code);
    // Later groups overwrite earlier ones, so the last level 2 group wins; without one the walk
    // goes back to item 0. The index is that of the "(", so the group's own repeat count applies
    // again.
    if (items_[i].code == ')' && items_[i].level == 2) reversion_ = items_[i].partner;
  }
  if (!data) runtime::ReportError(kErrorNoDataItem);
  Rewind();
}

void Fortran::Rewind() {
  // The remaining counts of the groups need no reset, since passing a "(" sets them anew.
  position_ = 0;
  data_left_ = 0;
  blank_mode = 0;
  stop = false;
}

const FortranItem* Fortran::NextDataItem(FortranActions& actions) {
  if (items_.empty()) return nullptr;
  // Lets one call run over the format's end once. In (I5,(1X)) the part gone back to has no data
  // item, so the second end in the same call gives null instead of looping forever.
  bool data_since_end = true;
  for (;;) {
    if (data_left_ > 0) {
      --data_left_;
      return &items_[data_index_];
    }
    FortranItem& item = items_[position_];
    switch (item.code) {
      case '(':
        item.remaining = item.repeat - 1;
        ++position_;
        break;
      case ')':
        if (item.level == 1) {
          if (stop || !data_since_end) return nullptr;
          data_since_end = false;
          actions.EndRecord();
          blank_mode = 0;
          position_ = reversion_;
          break;
        }
        // Goes back to the item after the "(", not to the "(" itself, which would refill the count
        // and never let the group end.
        if (items_[item.partner].remaining > 0) {
          --items_[item.partner].remaining;
          position_ = item.partner + 1;
        } else {
          ++position_;
        }
        break;
      case '/':
        actions.Slash();
        blank_mode = 0;
        ++position_;
        break;
      case ':':
        if (stop) return nullptr;
        ++position_;
        break;
      case 'X':
        actions.Skip(item.width);
        ++position_;
        break;
      case 'H':
        actions.Literal(item.text);
        ++position_;
        break;
      case 'B':
        blank_mode = item.width;
        ++position_;
        break;
      default:
        data_since_end = true;
        data_index_ = position_++;
        // For 3I5 this leaves 2, and the next two calls return the same item without moving
        // position_ or performing anything in between.
        data_left_ = item.repeat - 1;
        return &item;
    }
  }
}

}  // namespace quob::datafiles
