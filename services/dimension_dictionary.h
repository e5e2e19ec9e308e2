// The SDMX dimensions met in a download, their value codes and English labels, every text
// kept once in a pool and named by its position.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quob::services {

//! NUL-terminated texts stored once, named by their position.
class StringPool {
 public:
  std::int64_t Add(std::string_view text);                 //!< the new text's position
  const char* Text(std::int64_t position) const { return bytes_.data() + position; }
  void Clear() { bytes_.clear(); }

 private:
  std::vector<char> bytes_;
};

//! One value of a dimension: its code and label (pool positions; label -1 for none).
struct DimensionValue {
  std::int64_t code = -1;
  std::int64_t label = -1;
};

//! The dimensions in the order they were met, each with its values.
class DimensionDictionary {
 public:
  void Clear();
  std::int32_t Size() const { return static_cast<std::int32_t>(dimensions_.size()); }
  //! The dimension's number, appended when new.
  std::int32_t AddDimension(std::string_view name);
  //! The dimension's number, -1 when absent.
  std::int32_t FindDimension(std::string_view name) const;
  //! The code's value number in the dimension, appended (without a label) when new.
  std::int32_t AddValue(std::int32_t dimension, std::string_view code);
  //! The code's value number, -1 when absent.
  std::int32_t FindValue(std::int32_t dimension, std::string_view code) const;
  void SetLabel(std::int32_t dimension, std::int32_t value, std::string_view label);
  //! Values of the dimension (0 for a dimension not registered).
  std::int32_t ValueCountOf(std::int32_t dimension) const;
  const char* Name(std::int32_t dimension) const;
  const char* Code(std::int32_t dimension, std::int32_t value) const;
  const char* Label(std::int32_t dimension, std::int32_t value) const;  //!< null when none

 private:
  struct Dimension {
    std::int64_t name = -1;
    std::vector<DimensionValue> values;
    std::unordered_map<std::string, std::int32_t> by_code;
  };
  StringPool pool_;
  std::vector<Dimension> dimensions_;
  std::unordered_map<std::string, std::int32_t> by_name_;
};

}  // namespace quob::services
