// The parameter reader: positional parameters by descriptor kind, absent items, ranges,
// repeated lists, pairs, targets and the parameter block; supplementary cards.
#include <span>

#include "interpreter/blocks/supplementary_cards.h"
#include "interpreter/testing/program_test_util.h"
#include "language/symbol_table.h"
#include "runtime/text/text_source.h"

namespace quob::interp::testing {
namespace {

// Checks how a list of descriptors steers ReadParameters over instruction text, and how an
// instruction fetches the data cards that follow it. The Parameters tests call the reader directly
// on a string and compare the shared CurrentParameters() records in the short form Show gives
// them. The Cards tests run a small program and call the card functions from HandlerAction, that
// is, while the first instruction is being carried out and the next program line is still unread.
// That timing is what makes the line after "print 1 1" the card.
constexpr std::int64_t kAny = 392;         // {16, 0, ANY}
constexpr std::int64_t kRange = 44;        // {16, 16, 0}
constexpr std::int64_t kTargets = 421;     // {16, 13, 0}
constexpr std::int64_t kCard = 412;        // {16, 19, 0}

class Parameters : public ParseTest {
 protected:
  //! Reads the text with the descriptors; the error number, 0 when none.
  int Read(const char* text, std::vector<std::int64_t> descriptors) {
    source_ = std::make_unique<runtime::StringSource>(text);
    // When the read ends in an error the assignment is not reached and card_ keeps its earlier
    // value, so card_ means something only after a result of 0.
    return ErrorOf([&] { card_ = ReadParameters(*source_, descriptors); });
  }
  //! Record k as "type:value" ("-" when absent), with ">type:value" for a target.
  static std::string Show(std::int64_t k) {
    const ParameterRecord& r = CurrentParameters().Record(k);
    std::string text = r.type == 0 ? "-" : std::to_string(r.type) + ":";
    if (r.type == language::kTypeInteger) text += std::to_string(r.Integer());
    // std::to_string writes six decimals, so 2.5 shows as "2:2.500000". A type outside the three
    // tested here shows as its number and a colon only.
    if (r.type == language::kTypeReal) text += std::to_string(r.Real());
    if (r.type == language::kTypeString) text += static_cast<const char*>(r.Object());
    // Only the first word of the target is shown, as an integer: "1>>2" gives "1:1>1:2". A target
    // written as "*" leaves target_type at 0, so "4>>*" shows as plain "1:4".
    if (r.target_type != 0) text += ">" + std::to_string(r.target_type) + ":" + std::to_string(r.target_value[0]);
    return text;
  }
  static std::vector<std::string> ShowAll() {
    std::vector<std::string> all;
    for (std::int64_t k = 1; k <= CurrentParameters().Count(); ++k) all.push_back(Show(k));
    return all;
  }
  std::unique_ptr<runtime::StringSource> source_;
  bool card_ = false;
};

using Shown = std::vector<std::string>;

// One descriptor may fill several records. The range takes two, so "3 8 5" with a range and one
// more item makes three records, and "/" fills both range records as absent. After the repeat
// descriptor the next one is applied until the text ends, and an array is spread over one record
// per element: "4 ||5,6|| 7" makes four.
TEST_F(Parameters, RecordsByDescriptorKind) {
  const std::int64_t repeat = Descriptor(18, 0);
  const std::int64_t element_or_array = Descriptor(8, language::kTypeInteger);
  const std::int64_t pairs = Descriptor(17, 0);
  const std::int64_t equals = Descriptor(15, 0);
  const struct {
    const char* text;
    std::vector<std::int64_t> descriptors;
    Shown records;
  } cases[] = {
      {"", {kAny, kAny}, {}},
      {"1 2.5 \"abc\"", {kAny, kAny, kAny}, {"1:1", "2:2.500000", "5:abc"}},
      {"\"abc\" \"de\" 1", {kAny, kAny, kAny}, {"5:abc", "5:de", "1:1"}},  // texts outlive later compiles
      {"* 7", {kAny, kAny}, {"-", "1:7"}},               // "*" keeps its position
      {"1 2 3 4", {kAny, kAny}, {"1:1", "1:2"}},         // the rest is left unread
      {"/ 5", {kRange, kAny}, {"-", "-", "1:5"}},
      {"3 8 5", {kRange, kAny}, {"1:3", "1:8", "1:5"}},
      {"", {kRange, kAny}, {}},
      {"1 2 3", {repeat, element_or_array}, {"1:1", "1:2", "1:3"}},
      {"4 ||5,6|| 7", {repeat, element_or_array}, {"1:4", "1:5", "1:6", "1:7"}},
      {"1 2 3 4", {pairs, kAny, kAny}, {"1:1", "1:2", "1:3", "1:4"}},
      {"= 4", {equals, kAny}, {"1:4"}},
      {"1>>2 3 4>>*", {kTargets, kAny, kAny}, {"1:1>1:2", "1:3", "1:4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(Read(c.text, c.descriptors), 0);
    EXPECT_EQ(ShowAll(), c.records);
    EXPECT_FALSE(card_);
  }
}

// An item left out whole is allowed, but one that has been started must be finished: "3" gives a
// range its first end only, and in "1 2 3" the 3 opens a second pair that has no partner.
TEST_F(Parameters, MissingPartsAreParseErrors) {
  const struct {
    const char* text;
    std::vector<std::int64_t> descriptors;
    int error;
  } cases[] = {
      {"3", {kRange}, 402},
      {"1 2 3", {Descriptor(17, 0), kAny, kAny}, 402},
      {"4", {Descriptor(15, 0), kAny}, 105},
      {"||1,2||", {Descriptor(8, language::kTypeInteger)}, 4241},  // one parameter, two values
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Read(c.text, c.descriptors), c.error);
  }
}

// The statement step skips the rest of the statement when ReadParameters returns false, so the
// true result is what leaves "x y" in place for a later reader.
TEST_F(Parameters, ACardDescriptorSetsTheFlagAndReadsNothing) {
  ASSERT_EQ(Read("x y", {kCard}), 0);
  EXPECT_TRUE(card_);
  EXPECT_EQ(CurrentParameters().Count(), 0);
}

TEST_F(Parameters, EveryRecordIsAbsentAgainAtTheNextInstruction) {
  std::string many;
  for (int i = 1; i <= 15; ++i) many += std::to_string(i) + " ";
  // The repeat descriptor lets the single item after it take all fifteen numbers.
  ASSERT_EQ(Read(many.c_str(), std::vector<std::int64_t>{Descriptor(18, 0), kAny}), 0);
  ASSERT_EQ(CurrentParameters().Count(), 15);
  ASSERT_EQ(Read("", {kAny}), 0);
  // Record 16 was not filled by the first read and 1000 lies far beyond it; asking past Count
  // gives an absent record, not an error.
  for (std::int64_t k = 1; k <= 16; ++k) EXPECT_EQ(CurrentParameters().Record(k).type, 0) << k;
  EXPECT_EQ(CurrentParameters().Record(1000).type, 0);
}

class Cards : public ProgramTest {};

// An expected count of 0 turns the check off, so three values pass with 0 as well as with 3, while
// 4 against three values is error 703.
TEST_F(Cards, ACardGivesItsValuesAndTheCountIsChecked) {
  const struct {
    std::int64_t expected;
    std::vector<std::int64_t> values;
    int error;
  } cases[] = {{3, {1, 2, 3}, 0}, {0, {1, 2, 3}, 0}, {2, {1, 2}, 0}, {4, {1, 2, 3}, 703}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    SeenInstructions().clear();
    CardValues card;
    HandlerAction() = [&] { card = ReadSupplementaryCard(language::kTypeInteger, c.expected, false); };
    const RunResult r = Run("print 1 1\n# 1 2 3\n");
    EXPECT_EQ(r.status, c.error == 0 ? 0 : 1) << r.output;
    if (c.error != 0) {
      EXPECT_EQ(runtime::LastErrorNumber, c.error);
      EXPECT_NE(r.output.find("Expected 4 items on the supplementary card, but found 3"), std::string::npos)
          << r.output;
      // The error left the handler before card was assigned, so there are no values to compare.
      continue;
    }
    EXPECT_EQ(card.words, c.values);
    EXPECT_EQ(card.count, static_cast<std::int64_t>(c.values.size()));
  }
}

// An array counts with its elements and "*" counts as an item, so the card holds 1 + 2 + 1 = 4
// values.
TEST_F(Cards, ArraysSupplyTheirElementsAndAbsentItemsAreZero) {
  CardValues card;
  HandlerAction() = [&] {
    card = ReadSupplementaryCard(language::GetTypeTable().Intern(language::kCatDescriptor, 8, language::kTypeReal), 0, true);
  };
  const RunResult r = Run("print 1 1\n# 1.5 ||2,3|| *\n");
  EXPECT_EQ(r.status, 0) << r.output;
  // The copy below reads four words, so the test must stop here if fewer arrived.
  ASSERT_EQ(card.count, 4);
  std::vector<double> reals(4);
  // The words are 64-bit integers that carry the bit patterns of the reals; copying the bytes
  // recovers the doubles, where a numeric conversion would give other values.
  std::memcpy(reals.data(), card.words.data(), 4 * sizeof(double));
  EXPECT_EQ(reals, (std::vector<double>{1.5, 2.0, 3.0, 0.0}));
}

// The line after the instruction is an ordinary statement without the leading "#", so it cannot
// serve as a card.
TEST_F(Cards, ALineThatIsNoCardIsError701) {
  HandlerAction() = [] { ReadSupplementaryCard(language::kTypeInteger, 0, false); };
  const RunResult r = Run("print 1 1\nprint 2 2\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(runtime::LastErrorNumber, 701);
}

// The range takes two items and the INTEGER one, so each card has three. In "7 8" the range uses
// up both numbers and the last item comes back absent instead of raising an error.
TEST_F(Cards, NumberedCardsWithRangesAndMissingTrailingItems) {
  std::vector<std::vector<CardItem>> cards;
  HandlerAction() = [&] {
    // Card numbers start at 0, and the cards are asked for in the order of their lines.
    for (std::int64_t i = 0; i < 3; ++i) cards.push_back(NextSupplementaryCard(i, {kRange, language::kTypeInteger}));
  };
  const RunResult r = Run("print 1 1\n# / 5\n# 2 4 6\n# 7 8\n");
  EXPECT_EQ(r.status, 0) << r.output;
  ASSERT_EQ(cards.size(), 3u);
  // The values are read only after Run has returned, so the items of an earlier card must stay
  // intact while later cards are read.
  auto integer = [](const CardItem& item) { return item.type == 0 ? -1 : *static_cast<std::int64_t*>(item.value); };
  std::vector<std::vector<std::int64_t>> seen;
  for (const auto& card : cards) {
    std::vector<std::int64_t> values;
    for (const CardItem& item : card) values.push_back(integer(item));
    seen.push_back(values);
  }
  EXPECT_EQ(seen, (std::vector<std::vector<std::int64_t>>{{-1, -1, 5}, {2, 4, 6}, {7, 8, -1}}));
}

TEST_F(Cards, ACardsLineIsEvaluatedForEachListValue) {
  std::vector<std::int64_t> values;
  HandlerAction() = [&] {
    auto* index = static_cast<std::int64_t*>(language::DeclareGlobalVariable("I", language::kTypeInteger));
    // The index is the address of I's storage, so the expression on the cards line sees the value
    // stored for each card.
    GetListIndexState().index = index;
    GetListIndexState().values = {1, 2, 3};
    for (std::int64_t i = 0; i < 4; ++i) {
      const std::vector<CardItem> card = NextSupplementaryCard(i, {language::kTypeInteger});
      values.push_back(*static_cast<std::int64_t*>(card.at(0).value));
    }
  };
  const RunResult r = Run("print 1 1\ncards i\n");
  EXPECT_EQ(values, (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(runtime::LastErrorNumber, 707);
  EXPECT_NE(r.output.find("Card 4 was asked for, but the LIST gives only 3 values"), std::string::npos) << r.output;
}

// No list index is set here, and that alone is the error, even though the expression 5 does not
// use one.
TEST_F(Cards, CardsWithoutAListIndexIsError706) {
  HandlerAction() = [] { NextSupplementaryCard(0, {language::kTypeInteger}); };
  const RunResult r = Run("print 1 1\ncards 5\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(runtime::LastErrorNumber, 706);
}

}  // namespace
}  // namespace quob::interp::testing
