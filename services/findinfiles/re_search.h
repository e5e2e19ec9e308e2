// The regular expressions of the program editor's search: "." "*" "+" "?" "[...]" "^" "$"
// "\(...\)" "\1"-"\9" "\<" "\>" and the escapes, matched line by line.
#pragma once
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quob::services::findinfiles {

//! A compiled expression; matching keeps no state between lines but the group marks.
class RESearch {
 public:
  //! Null when the pattern compiled, else the message that says why not.
  const char* Compile(std::string_view pattern, bool case_sensitive);
  //! The first (leftmost) match in the line; its start and end offsets.
  bool Execute(const char* line, std::size_t length, std::size_t& start, std::size_t& end) const;

 private:
  enum class Op : std::uint8_t { kChar, kAny, kClass, kBol, kEol, kBow, kEow, kOpen, kClose, kRef };
  enum class Repeat : std::uint8_t { kOnce, kStar, kPlus, kOptional };
  struct Node {
    Op op;
    Repeat repeat;
    std::uint8_t value;     // the character, the group or the reference
    std::uint16_t klass;    // index of the class
  };
  bool MatchHere(std::size_t node, std::size_t position) const;
  bool Single(const Node& node, unsigned char c) const;
  std::uint8_t Fold(unsigned char c) const;
  const char* ReadClass(std::string_view pattern, std::size_t& i, std::bitset<256>& set) const;

  std::vector<Node> nodes_;
  std::vector<std::bitset<256>> classes_;
  std::string required_;  // the longest run of plain characters every match holds
  bool case_sensitive_ = true;
  // The line being matched and the group marks of the running match.
  mutable const unsigned char* line_ = nullptr;
  mutable std::size_t length_ = 0;
  mutable std::size_t end_ = 0;
  mutable std::size_t group_start_[10] = {};
  mutable std::size_t group_end_[10] = {};
};

//! Letters, digits, "_" and the bytes from 128 on: the characters of a word.
bool IsWordCharacter(unsigned char c);

}  // namespace quob::services::findinfiles
