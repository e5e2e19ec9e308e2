// The dimension dictionary: lookups by hash, texts in the pool.
#include "services/dimension_dictionary.h"

namespace quob::services {

// Numbers dimensions and their values in order of arrival and finds them again by hash. A name or
// code goes through its map first, and only a new one adds its text to the pool and an element to
// the vector, so a map's number is also the vector index. The pool itself does not look for
// earlier copies. A position is the byte count before the text: "ab" at 0 takes three bytes with
// its NUL, and the next text starts at 3. Pointers handed out lead into the pool's bytes, so a
// later addition may invalidate them.
std::int64_t StringPool::Add(std::string_view text) {
  const auto position = static_cast<std::int64_t>(bytes_.size());
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  bytes_.push_back('\0');
  return position;
}

void DimensionDictionary::Clear() {
  pool_.Clear();
  dimensions_.clear();
  by_name_.clear();
}

std::int32_t DimensionDictionary::AddDimension(std::string_view name) {
  // Size() is read before the element is appended, so it is the new element's index; for a known
  // name the stored number stays.
  auto [at, added] = by_name_.try_emplace(std::string(name), Size());
  if (added) {
    Dimension dimension;
    dimension.name = pool_.Add(name);
    dimensions_.push_back(std::move(dimension));
  }
  return at->second;
}

std::int32_t DimensionDictionary::FindDimension(std::string_view name) const {
  auto at = by_name_.find(std::string(name));
  return at == by_name_.end() ? -1 : at->second;
}

std::int32_t DimensionDictionary::AddValue(std::int32_t dimension, std::string_view code) {
  // Not range-checked, unlike FindValue: the dimension must be a number already given out.
  Dimension& d = dimensions_[static_cast<std::size_t>(dimension)];
  auto [at, added] = d.by_code.try_emplace(std::string(code), static_cast<std::int32_t>(d.values.size()));
  if (added) d.values.push_back({pool_.Add(code), -1});
  return at->second;
}

std::int32_t DimensionDictionary::FindValue(std::int32_t dimension, std::string_view code) const {
  if (dimension < 0 || dimension >= Size()) return -1;
  const Dimension& d = dimensions_[static_cast<std::size_t>(dimension)];
  auto at = d.by_code.find(std::string(code));
  return at == d.by_code.end() ? -1 : at->second;
}

void DimensionDictionary::SetLabel(std::int32_t dimension, std::int32_t value, std::string_view label) {
  // Labelling a value again appends the new text and leaves the old one in the pool until Clear.
  // An empty label still gets a position, so Label then returns "" and not null.
  dimensions_[static_cast<std::size_t>(dimension)].values[static_cast<std::size_t>(value)].label = pool_.Add(label);
}

std::int32_t DimensionDictionary::ValueCountOf(std::int32_t dimension) const {
  if (dimension < 0 || dimension >= Size()) return 0;
  return static_cast<std::int32_t>(dimensions_[static_cast<std::size_t>(dimension)].values.size());
}

const char* DimensionDictionary::Name(std::int32_t dimension) const {
  return pool_.Text(dimensions_[static_cast<std::size_t>(dimension)].name);
}

const char* DimensionDictionary::Code(std::int32_t dimension, std::int32_t value) const {
  return pool_.Text(dimensions_[static_cast<std::size_t>(dimension)].values[static_cast<std::size_t>(value)].code);
}

const char* DimensionDictionary::Label(std::int32_t dimension, std::int32_t value) const {
  const std::int64_t label =
      dimensions_[static_cast<std::size_t>(dimension)].values[static_cast<std::size_t>(value)].label;
  return label < 0 ? nullptr : pool_.Text(label);
}

}  // namespace quob::services
