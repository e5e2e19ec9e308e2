// The parameter block and the reader that fills it with an instruction's positional
// parameters, compiled and evaluated one by one.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "interpreter/expression/expression_typing.h"

namespace quob::runtime {
class TextSource;
}

namespace quob::interp {

//! Descriptor kinds that shape the reading of parameters.
inline constexpr std::int64_t kKindRestOfStatement = 4;   //!< read to the end of the statement
inline constexpr std::int64_t kKindRestOfStatement2 = 7;  //!< read to the end of the statement
inline constexpr std::int64_t kKindTargetItems = 13;      //!< items with ">>" or "<<" targets
inline constexpr std::int64_t kKindColonItem = 14;        //!< an item with an optional ":" behind it
inline constexpr std::int64_t kKindEquals = 15;           //!< a required "="
inline constexpr std::int64_t kKindEntryRange = 16;       //!< an entry range (two INTEGERs or "/")
inline constexpr std::int64_t kKindPairs = 17;            //!< repeated pairs
inline constexpr std::int64_t kKindRepeat = 18;           //!< the next descriptor, repeated
inline constexpr std::int64_t kKindCard = 19;             //!< the instruction reads a supplementary card
inline constexpr std::int64_t kKindNoStar = 6;            //!< a "*" is read as part of the expression

//! One positional parameter: type id (0 absent), value, and a target's type and value.
struct ParameterRecord {
  std::int64_t type = 0;                  //!< type id; 0 when the parameter is absent
  std::int64_t value[2] = {0, 0};         //!< 8 bytes, or 16 for COMPLEX and LABEL
  std::int64_t target_type = 0;           //!< type id of a target item's target; 0 when none
  std::int64_t target_value[2] = {0, 0};  //!< the target's value

  std::int64_t Integer() const { return value[0]; }                 //!< an INTEGER's value
  double Real() const;                                              //!< a REAL's value
  void* Object() const { return reinterpret_cast<void*>(value[0]); }  //!< an object or text
};
static_assert(sizeof(ParameterRecord) == 48, "a parameter record is 48 bytes");

//! The parameters of the current instruction, numbered from 1.
class ParameterBlock {
 public:
  //! A block with room for the given number of records (it grows as needed).
  explicit ParameterBlock(std::size_t room = 200);

  //! Count 0 and every record absent.
  void Clear();
  //! Hands out the next record (cleared) and counts it.
  ParameterRecord& HandOut();
  //! Takes back the record handed out last.
  void TakeBack() { --count_; }
  //! Record k (from 1); a record beyond the block reads as absent.
  const ParameterRecord& Record(std::int64_t k) const;
  //! Record k (from 1) for writing; k must lie in the block.
  ParameterRecord& MutableRecord(std::int64_t k);
  std::int64_t Count() const { return count_; }  //!< records read

 private:
  std::vector<ParameterRecord> records_;  // element 0 is record 1
  std::int64_t count_ = 0;
};

//! Reads the parameters of the current instruction from the source into the current
//! parameter block; returns true when a descriptor says the instruction reads a
//! supplementary card (kind 19). Errors 402, 105, 404 and those of the expressions.
bool ReadParameters(runtime::TextSource& source, std::span<const std::int64_t> descriptors);

//! Reads one parameter of a descriptor in a context; mode 0 single, 1 repeated item,
//! 2 target item. False when the line has ended.
bool ReadOneParameter(runtime::TextSource& source, std::int64_t descriptor, int context, int mode);

//! The described type of a parameter descriptor, the id itself otherwise.
std::int64_t DescriptorBase(std::int64_t type);

//! True when the next non-blank character ends the statement (line end, ";", end of input).
bool AtStatementEnd(runtime::TextSource& source);

}  // namespace quob::interp
