// The texts of metafile records: UTF-8 when valid, else Latin-1, at most 255 characters.
#include <gtest/gtest.h>

#include <string>

#include "framework/painter/emf_surface.h"

namespace quob::painter {
namespace {

TEST(MetafileText, RecordedTextsBecomeUtf16) {
  const struct {
    std::string text;
    std::u16string units;
  } cases[] = {
      {"Output", u"Output"},
      {"J\xC3\xA4nner", u"J\u00E4nner"},         // UTF-8
      {"J\xE4nner", u"J\u00E4nner"},             // Latin-1: not valid UTF-8
      {"\xE2\x82\xAC 5", u"\u20AC 5"},           // three bytes
      {"\xF0\x9F\x93\x88", u"\U0001F4C8"},       // four bytes: a surrogate pair
      {"ab\xC3", u"ab\u00C3"},                   // a sequence cut short: Latin-1
      {"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(TextUnits(c.text.c_str()), c.units) << c.text;
  EXPECT_EQ(TextUnits(std::string(300, 'x').c_str()).size(), 255u);
}

}  // namespace
}  // namespace quob::painter
