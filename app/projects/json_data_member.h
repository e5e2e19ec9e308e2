// A JSON object owned by a program object and addressed by member paths ("title" or
// "member.key").
#pragma once
#include <json/value.h>

#include <string>
#include <utility>

namespace quob::projects {

//! The path cut at its first '.', trailing blanks (tab, space, 0xA0, 0xFE) removed from
//! the whole path and from the key.
std::pair<std::string, std::string> SplitMemberPath(const char* path);

class JSONDataMember {
 public:
  JSONDataMember() { NewValue(); }
  //! A new, empty, owned object.
  void NewValue();
  //! True when the member exists and is not null; the value becomes the found value.
  bool FindPath(const char* path);
  const Json::Value& Found() const { return found_; }
  //! The member's text when it is a string, else empty.
  std::string Text(const char* path);
  //! A null text or one of spaces only removes the member; any other is stored as a string.
  void SetText(const char* path, const char* text);
  //! "version" := 11 as a real.
  void SetVersion();
  //! Finds the member or creates it as an empty array; it becomes the current array.
  //! Answers whether it existed (as an array).
  bool EnsureArray(const char* path);
  Json::Value& CurrentArray() { return *current_array_; }
  void RemovePath(const char* path);
  //! The value as compact JSON text.
  std::string ToText() const;
  Json::Value& Value() { return value_; }
  const Json::Value& Value() const { return value_; }

 private:
  Json::Value* Locate(const char* path, bool create);
  Json::Value value_;
  Json::Value* current_array_ = nullptr;
  Json::Value found_;
};

}  // namespace quob::projects
