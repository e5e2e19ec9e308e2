// The layout of compiled code: the header words of a section and the record types that
// the block compiler writes and the compiled-code runner reads.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "language/symbol_table.h"

namespace quob::interp {

//! Header words of a compiled section.
inline constexpr int kSectionIsProcedure = 0;   //!< 1 procedure or function, 0 block
inline constexpr int kSectionEntry = 1;         //!< position of the first record that runs
inline constexpr int kSectionNames = 2;         //!< end of the code: start of the names area
inline constexpr int kSectionArguments = 3;     //!< argument slots
inline constexpr int kSectionLineTable = 4;     //!< position of the line table
inline constexpr int kSectionOptions = 5;       //!< head of the option chain (0 none)
inline constexpr int kSectionFunctionType = 6;  //!< FUNCTION type id of a function
inline constexpr int kSectionSource = 7;        //!< position of the source description
inline constexpr int kSectionHeaderWords = 8;   //!< the first record

//! Words of the source description appended to a section; its first line is word 66.
inline constexpr int kSourceDescriptionWords = 68;
inline constexpr int kSourceDescriptionFirstLine = 66;

//! Words of one argument slot in the names area: declared type, value, actual type, spare.
inline constexpr int kArgumentSlotWords = 4;

//! Record types.
enum RecordType : std::int64_t {
  kRecExpression = 1,    //!< [1, expression block]
  kRecJump = 2,          //!< [2, target]
  kRecJumpIfZero = 3,    //!< [3, target]: a zero or missing test value jumps
  kRecJumpIfTrue = 4,    //!< [4, target]: a non-zero or missing test value jumps
  kRecEnd = 5,           //!< [5]: end of the section, RETURN
  kRecDoSetup = 6,       //!< [6, index ref, start, end, increment flag, [increment]]
  kRecDoStep = 7,        //!< [7, passes, increment, index address, exit]
  kRecDoforSetup = 8,    //!< [8, value type, stride, count, index ref, values], then the control block
  kRecDoforStep = 9,     //!< first word of the DOFOR control block
  kRecDoforEnd = 10,     //!< third word of the DOFOR control block
  kRecMenu = 11,         //!< [11, title, chain head, 2, exit]; choices [link, label, body]
  kRecEvaluationEnd = 13,  //!< [13]: one evaluation of a handler's block ends
  kRecHandlerJump = 14,  //!< [14, target]
  kRecDimension = 15,    //!< [15, expression block]
  kRecNumbers = -12,     //!< [-12, length, count, values]
  kRecHashLine = -13,    //!< [-13, length, count, items]
  kRecCards = -14,       //!< [-14, length, count, items]
};

//! First and last record type of an instruction record (the type is its number).
inline constexpr std::int64_t kFirstInstructionRecord = 16;
inline constexpr std::int64_t kLastInstructionRecord = 234;

//! Words of the DO control record after its type word.
inline constexpr int kDoPasses = 1;
inline constexpr int kDoIncrement = 2;
inline constexpr int kDoIndex = 3;
inline constexpr int kDoExit = 4;

//! Words of a procedure option entry in the names area (offsets from the names area).
inline constexpr int kOptionNext = 0;      //!< next entry (0 ends the chain)
inline constexpr int kOptionSlot = 1;      //!< its value slot
inline constexpr int kOptionGiven = 2;     //!< set when the call wrote it
inline constexpr int kOptionKey = 3;       //!< three letters, zero-filled
inline constexpr int kOptionType = 4;      //!< 0 switch, above 0 a type id, -k a choice of k
inline constexpr int kOptionDefault = 5;   //!< words of the default's code (0 none), then the code
inline constexpr int kOptionWords = 6;     //!< words before the default's code
//! The type word of an alias entry: another name of the option whose entry is in its slot word.
inline constexpr std::int64_t kOptionAliasType = INT64_MIN;

//! Words of the DOFOR control block (from its first word, the 9).
inline constexpr int kDoforBody = 1;
inline constexpr int kDoforEndWord = 2;
inline constexpr int kDoforExit = 3;
inline constexpr int kDoforType = 4;
inline constexpr int kDoforStride = 5;
inline constexpr int kDoforObject = 7;      //!< set when the values are objects (addresses)
inline constexpr int kDoforIndex = 8;
inline constexpr int kDoforRemaining = 11;
inline constexpr int kDoforTotal = 12;
inline constexpr int kDoforCurrent = 13;    //!< element loaded next
inline constexpr int kDoforReceiving = 14;  //!< element that takes the index back; -1 the saved area
inline constexpr int kDoforSaved = 15;      //!< the index's value before the loop
inline constexpr int kDoforControlWords = 15;

//! A finished section: its words, and the name of its procedure or "loop/block".
struct CompiledSection {
  std::vector<std::int64_t> words;
  char name[17] = "";
  //! The section's local names: instruction records read their text against them.
  std::unique_ptr<language::EHashTable> locals;
  //! The value lists of the section's DOFOR loops, by control block position.
  std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>> loop_values;
  std::vector<std::int64_t>& LoopValues(std::int64_t control);  //!< the list of one loop
  //! The text of each supplementary-line record, by record position.
  std::vector<std::pair<std::int64_t, std::string>> card_texts;
  const char* CardText(std::int64_t record) const;  //!< the text of one such record ("" none)
  std::int64_t Word(std::int64_t at) const { return words[static_cast<std::size_t>(at)]; }  //!< word at
  std::int64_t* Names() { return words.data() + words[kSectionNames]; }  //!< the names area
};

//! The line of the section's source (from 1) of a code position; 0 when unknown.
std::int64_t SectionLineOf(const CompiledSection& section, std::int64_t position);

}  // namespace quob::interp
