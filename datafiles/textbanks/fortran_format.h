// A compiled Fortran-style format: the item list that the reader and the writer of
// column-laid text walk item by item.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quob::datafiles {

//! One item of a format.
struct FortranItem {
  char code = 0;            //!< A, I, D, E, F, G, H, X, B, or one of "(", ")", "/", ":"
  std::string text;         //!< the literal of an H item
  std::int32_t decimals = 0;
  std::int32_t width = 0;   //!< field width; H literal length; X positions; B 1 for BZ
  std::int32_t repeat = 1;
  std::int32_t level = 0;   //!< "(" and ")": nesting level, 1 for the outermost pair
  std::size_t partner = 0;  //!< "(" and ")": the index of the other parenthesis
  std::int32_t remaining = 0;
};

//! What walking the format does between data items (the reader reads, the writer writes).
class FortranActions {
 public:
  virtual ~FortranActions() = default;
  virtual void EndRecord() = 0;                   //!< the format ran out: a new line
  virtual void Slash() = 0;                       //!< "/"
  virtual void Skip(std::int32_t positions) = 0;  //!< nX
  virtual void Literal(const std::string& text) = 0;
};

//! The compiled format and the walker's state.
class Fortran {
 public:
  //! Compiles the text (errors 102, 1822, 1824, 1825, 1826) and starts it.
  void Parse(const char* text);
  //! Starts the format again: the blank mode and the stop flag are cleared.
  void Rewind();
  //! The next data item, the items before it performed; null when the walk stops (the stop
  //! flag at the format's end or at ":", or a format that ran out without a data item).
  //! With the stop flag a data item found is answered but nothing is read for it.
  const FortranItem* NextDataItem(FortranActions& actions);

  const std::vector<FortranItem>& Items() const { return items_; }
  int blank_mode = 0;  //!< 1 after BZ, 0 after BN or at the start of a line
  bool stop = false;   //!< walking to the end of a record without reading

 private:
  std::vector<FortranItem> items_;
  std::size_t position_ = 0;     //!< the next item to perform
  std::size_t data_index_ = 0;   //!< the data item being repeated
  std::int32_t data_left_ = 0;   //!< its repeats left
  std::size_t reversion_ = 0;    //!< where the walk goes back to when the format runs out
};

//! Whether an item reads or writes a field.
inline bool IsFortranDataItem(char code) {
  return code == 'A' || code == 'I' || code == 'D' || code == 'E' || code == 'F' || code == 'G';
}

}  // namespace quob::datafiles
