/*
 * Keeps the names for a run of imported series, addressed by series number from 1.
 */
#include "datawindows/dialogs/series_name_list.h"

namespace quob::datawindows {

void ImportNameHandler::TakeList(const std::string& text, int number) {
  if (number < 1) number = 1;
  // Entries from number on are dropped and missing ones before it filled with empty names, so the
  // first new name lands exactly at number.
  if (names_.size() > static_cast<std::size_t>(number - 1)) names_.resize(static_cast<std::size_t>(number - 1));
  while (names_.size() < static_cast<std::size_t>(number - 1)) names_.emplace_back();
  std::string piece;
  auto flush = [&] {
    // Runs of separators add nothing: "a,,b" gives two names, so a doubled comma can't skip a
    // series. Longer names are cut to 255 characters.
    if (!piece.empty()) names_.push_back(piece.substr(0, 255));
    piece.clear();
  };
  for (char c : text) {
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',') flush();
    else piece += c;
  }
  // The last name has no separator after it.
  flush();
}

std::string ImportNameHandler::NameFor(int number) const {
  // Empty text means either no such entry or one that was only padded.
  if (number < 1 || static_cast<std::size_t>(number) > names_.size()) return {};
  return names_[static_cast<std::size_t>(number - 1)];
}

}  // namespace quob::datawindows
