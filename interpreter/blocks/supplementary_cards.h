// Supplementary cards: the "#" lines after an instruction, the CARDS line that generates
// them from a LIST index, and series-list cards with TO ranges.
#pragma once
#include <cstdint>
#include <vector>

namespace quob::interp {

//! The values a LIST instruction gave its index variable.
struct ListIndexState {
  std::int64_t* index = nullptr;      //!< the index variable (an INTEGER)
  std::vector<std::int64_t> values;   //!< its values, in order
};

//! The LIST state (cleared at each interpreter reset).
ListIndexState& GetListIndexState();

//! The values of one card: 8-byte items, or 16-byte items (two words) for COMPLEX and LABEL.
struct CardValues {
  std::vector<std::int64_t> words;
  std::int64_t count = 0;   //!< items read
  int item_words = 1;       //!< words per item
};

//! Reads the next "#" card of the current instruction as values of the item type (a type
//! id or an element-or-array descriptor). expected 0 takes any number of items; unless
//! no_check, fewer than expected is error 703 and more warning 703. Errors 701, 705.
CardValues ReadSupplementaryCard(std::int64_t item_type, std::int64_t expected, bool no_check);

//! Reads a card of series (or other items) of the element type and expands TO ranges.
std::vector<std::int64_t> ReadSeriesListCard(std::int64_t element_type, bool keep_absent);

//! Reads a card of real series that the instruction writes, with TO ranges expanded: a name
//! not yet defined becomes a new SERIES[REAL], as the target of a SET does.
std::vector<std::int64_t> ReadNewSeriesListCard();

//! One item of a card: type 0 when absent, else its type and a pointer to its value.
struct CardItem {
  std::int64_t type = 0;
  void* value = nullptr;
};

//! Gives card i (from 0) as one item per type of the list (the range descriptor {16, 16, 0}
//! takes two). A CARDS line in place of the cards is evaluated with the LIST index set to
//! value i. Errors 701, 402, 706, 707.
std::vector<CardItem> NextSupplementaryCard(std::int64_t card_index, const std::vector<std::int64_t>& types);

//! Compiles a CARDS line (the rest of the current statement) for the types of the list.
void CompileCardsLine(const std::vector<std::int64_t>& types);

//! Reads one card item: false for "*" (absent); else the evaluated value's type id, or the
//! several-values marker, in *type, with the value in the result slot.
bool ReadCardItem(std::int64_t type, std::int64_t* result_type);

//! Switches CARDS mode off and clears the LIST state (interpreter reset, tests).
void ResetCards();

}  // namespace quob::interp
