/*
 * Splits the tokens in one pass, with a flag that remembers whether the last token was a switch.
 */
#include "datamanager/start_files.h"

#include <cctype>

namespace quob::datamanager {

StartFiles SortStartTokens(const std::vector<framework::CommandToken>& tokens) {
  StartFiles sorted;
  bool after_switch = false;
  for (const framework::CommandToken& token : tokens) {
    if (token.kind == framework::TokenKind::kSwitch) {
      std::string text = token.text;
      for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      sorted.unknown_switches.push_back(std::move(text));
      after_switch = true;
      continue;
    }
    if (!after_switch) sorted.files.push_back(token.text);
    // One switch takes one name: after -x, a.quo is dropped and b.quo is kept.
    after_switch = false;
  }
  return sorted;
}

}  // namespace quob::datamanager
