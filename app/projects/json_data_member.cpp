// Member paths over a JsonCpp object.
#include "app/projects/json_data_member.h"

#include <json/writer.h>

#include <cstring>

namespace quob::projects {
namespace {

bool IsTrailingBlank(unsigned char c) { return c == '\t' || c == ' ' || c == 0xA0 || c == 0xFE; }

std::string TrimTrailing(std::string text) {
  while (!text.empty() && IsTrailingBlank(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

bool Blank(const char* text) {
  if (text == nullptr) return true;
  for (; *text != '\0'; ++text)
    if (*text != ' ') return false;
  return true;
}

}  // namespace

std::pair<std::string, std::string> SplitMemberPath(const char* path) {
  const std::string whole = TrimTrailing(path != nullptr ? path : "");
  const std::size_t dot = whole.find('.');
  if (dot == std::string::npos) return {whole, {}};
  return {whole.substr(0, dot), TrimTrailing(whole.substr(dot + 1))};
}

void JSONDataMember::NewValue() {
  value_ = Json::Value(Json::objectValue);
  current_array_ = nullptr;
}

Json::Value* JSONDataMember::Locate(const char* path, bool create) {
  if (!value_.isObject()) {
    if (!create) return nullptr;
    value_ = Json::Value(Json::objectValue);
  }
  const auto [member, key] = SplitMemberPath(path);
  if (member.empty()) return nullptr;
  if (key.empty()) {
    if (!create && !value_.isMember(member)) return nullptr;
    return &value_[member];
  }
  if (!value_.isMember(member)) {
    if (!create) return nullptr;
    value_[member] = Json::Value(Json::objectValue);
  }
  Json::Value& outer = value_[member];
  if (!outer.isObject()) {
    if (!create) return nullptr;
    outer = Json::Value(Json::objectValue);
  }
  if (!create && !outer.isMember(key)) return nullptr;
  return &outer[key];
}

bool JSONDataMember::FindPath(const char* path) {
  const Json::Value* v = Locate(path, false);
  if (v == nullptr || v->isNull()) return false;
  found_ = *v;
  return true;
}

std::string JSONDataMember::Text(const char* path) {
  return FindPath(path) && found_.isString() ? found_.asString() : std::string();
}

void JSONDataMember::SetText(const char* path, const char* text) {
  if (Blank(text)) {
    RemovePath(path);
    return;
  }
  if (Json::Value* v = Locate(path, true)) *v = Json::Value(text);
}

void JSONDataMember::SetVersion() { value_["version"] = Json::Value(11.0); }

bool JSONDataMember::EnsureArray(const char* path) {
  Json::Value* v = Locate(path, true);
  const bool existed = v->isArray();
  if (!existed) *v = Json::Value(Json::arrayValue);
  current_array_ = v;
  return existed;
}

void JSONDataMember::RemovePath(const char* path) {
  const auto [member, key] = SplitMemberPath(path);
  if (!value_.isObject() || !value_.isMember(member)) return;
  if (key.empty()) {
    value_.removeMember(member);
  } else if (value_[member].isObject()) {
    value_[member].removeMember(key);
  }
  current_array_ = nullptr;
}

std::string JSONDataMember::ToText() const {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, value_);
}

}  // namespace quob::projects
