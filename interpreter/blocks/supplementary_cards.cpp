// Supplementary cards read from the input, and CARDS lines evaluated per LIST value.
#include "interpreter/blocks/supplementary_cards.h"

#include <cstring>

#include "interpreter/blocks/block_compiler.h"
#include "interpreter/machine/eval_stack.h"
#include "interpreter/expression/expr_code.h"
#include "interpreter/expression/expression_compiler.h"
#include "interpreter/machine/expression_machine.h"
#include "interpreter/reader/parameter_reader.h"
#include "interpreter/reader/source_stack.h"
#include "language/predefined_types.h"
#include "language/range_expansion.h"
#include "language/type_table.h"
#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"
#include "runtime/text/text_source.h"

namespace quob::interp {
namespace {

constexpr int kNotACard = 701;
constexpr int kCardCount = 703;
constexpr int kAbsentWideItem = 705;
constexpr int kNoListIndex = 706;
constexpr int kCardBeyondList = 707;
constexpr int kMissingSecondPart = 402;
constexpr int kUnreadableExpression = 620;
// Context passed to the expression compiler for each card item.
constexpr int kItemContext = 0;
constexpr std::int64_t kCardsRecord = -14;
constexpr std::int64_t kElementOrArray = 8;
constexpr std::int64_t kRealSeriesByAddress = 1;
constexpr std::int64_t kRangeKind = 16;

// State of the CARDS line in use; it outlives a single call, because the line is compiled for card
// 0 and evaluated again for each later card.
struct CardsState {
  bool on = false;
  std::vector<std::int64_t> line;  // the compiled CARDS line: -14, length, count, items
};

CardsState& Cards() {
  static CardsState state;
  return state;
}

// Values of these types take two words, so they need 16-byte temporaries and two entries per item
// in a card's words.
bool IsWide(std::int64_t type) { return type == language::kTypeComplex || type == language::kTypeLabel; }

// A range type stands for two entries on a card, so one such type yields two items wherever cards
// are read, compiled or evaluated.
bool IsRangeDescriptor(std::int64_t type) {
  const language::TypeTable& table = language::GetTypeTable();
  return table.Category(type) == language::kCatDescriptor && table.Triple(type).element == kRangeKind;
}

std::int64_t RangeEntryDescriptor() {
  return language::GetTypeTable().Intern(language::kCatDescriptor, 11, language::kTypeInteger);
}

// Moves to the next statement, which must begin with "#" (consumed).
void StartCard(runtime::TextSource& source) {
  const int first = source.NextStatement();
  if (first != '#') runtime::ReportError(kNotACard);
  source.GetChar();
}

// Converts the slot in place to the item type before storing it. The count goes up by items and
// not by words: three COMPLEX values leave count at 3 and six entries in words.
void Append(CardValues& card, EvalSlot& slot, std::int64_t item_type) {
  AssignValue(&slot, item_type);
  card.words.push_back(slot.words[0]);
  if (card.item_words == 2) card.words.push_back(slot.words[1]);
  ++card.count;
}

// A new temporary copy of a slot's value for the pointer form of a card item.
void* ValuePointer(std::int64_t type, const EvalSlot& slot) {
  // The result slot is read again after each evaluation, so a plain value is copied out; otherwise
  // the items of one card would share a single place.
  if (type == language::kTypeInteger || type == language::kTypeReal) {
    auto* place = static_cast<std::int64_t*>(runtime::MemAllocTemp8(1));
    *place = slot.words[0];
    return place;
  }
  if (IsWide(type)) {
    auto* place = static_cast<std::int64_t*>(runtime::MemAllocTemp16(1));
    place[0] = slot.words[0];
    place[1] = slot.words[1];
    return place;
  }
  // Other types already carry an address in the slot, and it is handed on without a copy.
  return slot.address;
}

// Turns the value left in the result slot into a card item, so it has to run before the next
// evaluation.
CardItem ItemOf(std::int64_t type) {
  EvalSlot& slot = *ResultSlot();
  const std::int64_t base = DescriptorBase(type);
  if (type == kTypeElementList) {
    // An array given for an element-or-array item keeps the array's type.
    return CardItem{slot.type, slot.address};
  }
  return CardItem{base, ValuePointer(base, slot)};
}

// Evaluates the code record at words[at]; returns the index after it.
std::size_t EvaluateRecord(std::vector<std::int64_t>& words, std::size_t at, CardItem* item) {
  // A lone 0 word marks an absent item. Otherwise the first word of a record is its length, so a
  // record of 12 words at index 3 leads to the next one at 15.
  if (words[at] == 0) {
    *item = CardItem{};
    return at + 1;
  }
  std::int64_t type = 0;
  EvalExpr(&type, &words[at]);
  *item = ItemOf(type);
  return at + static_cast<std::size_t>(words[at]);
}

// Appends the code just compiled to the CARDS line.
void AppendCompiled(std::vector<std::int64_t>& line) {
  const CodeBuffer& code = SharedCodeBuffer();
  line.insert(line.end(), code.Data(), code.Data() + code.Size());
}

void CompileItem(runtime::TextSource& source, std::int64_t type) {
  if (!GlobalExpressionCompiler().Compile(type, kItemContext, &source))
    runtime::ReportParseError(kUnreadableExpression);
}

// The CARDS line evaluated with the LIST index at value i.
std::vector<CardItem> EvaluateCardsLine(std::int64_t i, const std::vector<std::int64_t>& types) {
  // The LIST index variable is set before any item is evaluated, because the expressions on the
  // line may refer to it. With LIST values 2, 5, 9, card 1 sets the index to 5, and card 3 is
  // reported as card 4 of 3.
  ListIndexState& list = GetListIndexState();
  if (list.index == nullptr) runtime::ReportError(kNoListIndex);
  const auto count = static_cast<std::int64_t>(list.values.size());
  if (i >= count) runtime::ReportError(kCardBeyondList, i + 1, count);
  *list.index = list.values[static_cast<std::size_t>(i)];
  std::vector<std::int64_t>& line = Cards().line;
  std::vector<CardItem> items;
  // Skips the three leading words: record mark, length and item count.
  std::size_t at = 3;
  const std::size_t end = line.size();
  auto next = [&]() {
    CardItem item;
    // Once the line is used up, the remaining items come back empty.
    if (at < end) at = EvaluateRecord(line, at, &item);
    return item;
  };
  // Records carry no type of their own and are matched to types by position, so the types must be
  // in the order used when the line was compiled.
  for (std::int64_t type : types) {
    items.push_back(next());
    if (IsRangeDescriptor(type)) items.push_back(next());
  }
  return items;
}

// Card i read from the input: one item per type.
std::vector<CardItem> ReadCardFromInput(runtime::TextSource& source, const std::vector<std::int64_t>& types) {
  // The result can be longer than types. A range type followed by INTEGER, on a card holding just
  // two numbers, gives three items: both range entries and one empty item.
  std::vector<CardItem> items;
  bool ended = false;
  for (std::int64_t type : types) {
    const int width = IsRangeDescriptor(type) ? 2 : 1;
    // After the end of the card is met, every remaining type gets empty items, two for a range.
    if (!ended && AtStatementEnd(source)) ended = true;
    if (ended) {
      items.insert(items.end(), static_cast<std::size_t>(width), CardItem{});
      continue;
    }
    if (width == 2) {
      // A slash stands for the whole range and leaves both of its entries empty.
      if (source.PeekNonBlank() == '/') {
        source.GetChar();
        items.insert(items.end(), 2, CardItem{});
        continue;
      }
      for (int k = 0; k < 2; ++k) {
        // A range that has been started needs its second entry on the same card.
        if (k == 1 && AtStatementEnd(source)) runtime::ReportParseError(kMissingSecondPart);
        std::int64_t result = 0;
        items.push_back(ReadCardItem(RangeEntryDescriptor(), &result) ? ItemOf(result) : CardItem{});
      }
      continue;
    }
    std::int64_t result = 0;
    items.push_back(ReadCardItem(type, &result) ? ItemOf(result) : CardItem{});
  }
  source.SkipStatement();
  return items;
}

}  // namespace

// The LIST values and the address of their index variable, shared by whoever sets them and by the
// evaluation of the CARDS line.
ListIndexState& GetListIndexState() {
  static ListIndexState state;
  return state;
}

// Returns false with a result type of 0 for an absent item written as an asterisk; otherwise the
// value is left in the result slot for the caller to take before anything else is evaluated.
bool ReadCardItem(std::int64_t type, std::int64_t* result_type) {
  runtime::TextSource& source = StatementSource();
  if (source.PeekNonBlank() == '*') {
    source.GetChar();
    // A blank takes the place of the asterisk, so the next read starts at a separator.
    source.UngetChar(' ');
    *result_type = 0;
    return false;
  }
  CompileItem(source, type);
  EvalExpr(result_type, SharedCodeBuffer().Data());
  // The element list type is passed on unreduced, since callers test for it to tell an array from
  // a single value.
  if (*result_type != kTypeElementList) *result_type = DescriptorBase(*result_type);
  return true;
}

CardValues ReadSupplementaryCard(std::int64_t item_type, std::int64_t expected, bool no_check) {
  runtime::TextSource& source = StatementSource();
  // The value type of the items: an element-or-array descriptor may hold a descriptor itself.
  const std::int64_t base = DescriptorBase(DescriptorBase(item_type));
  CardValues card;
  card.item_words = IsWide(base) ? 2 : 1;
  StartCard(source);
  // With expected 0 the card is read to its end. Otherwise reading stops once enough items are in,
  // and the rest of the statement is skipped.
  while (!AtStatementEnd(source) && (expected == 0 || card.count < expected)) {
    std::int64_t result = 0;
    if (!ReadCardItem(item_type, &result)) {
      // An absent item is stored as a single 0 word, which would break the two-word layout of wide
      // items.
      if (card.item_words == 2) runtime::ReportError(kAbsentWideItem);
      card.words.push_back(0);
      ++card.count;
      continue;
    }
    // An array contributes all its elements, even past the expected count: with 4 expected, 3
    // numbers and then an array of 3 give 6 items and a warning, and none are dropped.
    if (result == kTypeElementList) {
      EvalSlot element{};
      while (TakeArrayElement(&element)) Append(card, element, base);
      continue;
    }
    Append(card, *ResultSlot(), base);
  }
  source.SkipStatement();
  if (!no_check && expected > 0) {
    if (card.count < expected) runtime::ReportError(kCardCount, expected, card.count);
    if (card.count > expected) runtime::ReportWarning(kCardCount, expected, card.count);
  }
  return card;
}

std::vector<std::int64_t> ReadSeriesListCard(std::int64_t element_type, bool keep_absent) {
  const std::int64_t type = language::GetTypeTable().Intern(language::kCatDescriptor, kElementOrArray, element_type);
  // An expected count of 0 with checking off accepts a list of any length.
  const CardValues card = ReadSupplementaryCard(type, 0, true);
  return language::ExpandToRanges(element_type, card.words.data(), card.count, keep_absent);
}

std::vector<std::int64_t> ReadNewSeriesListCard() {
  language::TypeTable& types = language::GetTypeTable();
  // The by-address descriptor is nested inside the element-or-array one, which is why
  // ReadSupplementaryCard takes the descriptor base twice to reach the value type.
  const std::int64_t by_address = types.Intern(language::kCatDescriptor, kRealSeriesByAddress, language::kTypeSeriesReal);
  const CardValues card = ReadSupplementaryCard(types.Intern(language::kCatDescriptor, kElementOrArray, by_address), 0, true);
  return language::ExpandToRanges(language::kTypeSeriesReal, card.words.data(), card.count, false);
}

std::vector<CardItem> NextSupplementaryCard(std::int64_t card_index, const std::vector<std::int64_t>& types) {
  CardsState& cards = Cards();
  // Card 0 starts a new set and drops the earlier CARDS mode. While that mode is on, later cards
  // read nothing from the input and only evaluate the stored line.
  if (card_index == 0 || !cards.on) {
    cards.on = false;
    runtime::TextSource& source = StatementSource();
    const int first = source.NextStatement();
    char word[8] = {};
    // The word is looked at without being consumed, and only for card 0, so a CARDS line cannot
    // begin partway through a set. In all other cases word stays empty and the statement must
    // begin with "#".
    if (card_index == 0 && first != '#' && first > 0) source.PeekWord(word, 3);
    if (std::strcmp(word, "CAR") == 0) {
      source.ReadKeyword3(word);
      CompileCardsLine(types);
      cards.on = true;
    } else {
      if (first != '#') runtime::ReportError(kNotACard);
      source.GetChar();
      return ReadCardFromInput(source, types);
    }
  }
  return EvaluateCardsLine(card_index, types);
}

void CompileCardsLine(const std::vector<std::int64_t>& types) {
  runtime::TextSource& source = StatementSource();
  std::vector<std::int64_t>& line = Cards().line;
  // Length and item count are 0 for now and are filled in once all the records are appended.
  line.assign({kCardsRecord, 0, 0});
  std::int64_t items = 0;
  for (std::int64_t type : types) {
    if (IsRangeDescriptor(type)) {
      items += 2;
      if (AtStatementEnd(source)) {
        // Two 0 words, one for each entry of the range, keep the later records in step with their
        // types.
        line.insert(line.end(), {0, 0});
      } else if (source.PeekNonBlank() == '/') {
        source.GetChar();
        line.insert(line.end(), {0, 0});
      } else {
        CompileItem(source, RangeEntryDescriptor());
        AppendCompiled(line);
        if (AtStatementEnd(source)) runtime::ReportParseError(kMissingSecondPart);
        CompileItem(source, RangeEntryDescriptor());
        AppendCompiled(line);
      }
      continue;
    }
    ++items;
    if (AtStatementEnd(source)) {
      line.push_back(0);
    } else if (source.PeekNonBlank() == '*') {
      source.GetChar();
      line.push_back(0);
    } else {
      CompileItem(source, type);
      AppendCompiled(line);
    }
  }
  // The length counts the three leading words too: a line with just two absent items has length 5
  // and item count 2.
  line[1] = static_cast<std::int64_t>(line.size());
  line[2] = items;
  source.SkipStatement();
}

// Clears the index address along with the values, so evaluating a CARDS line before a new LIST is
// set reports an error and does not write through an old address.
void ResetCards() {
  Cards() = CardsState{};
  GetListIndexState() = ListIndexState{};
}

}  // namespace quob::interp
