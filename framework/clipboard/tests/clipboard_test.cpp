// The clipboard formats table and the operations by code over the memory clipboard: the
// table's codes and types, HTML wrapping, a held clipboard's alert, and the session that
// closes on a thrown error.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/clipboard/clipboard.h"
#include "framework/clipboard/clipboard_format.h"
#include "framework/clipboard/clipboard_operations.h"
#include "framework/clipboard/memory_clipboard.h"

namespace quob::framework::clipboard {
namespace {

struct ClipboardFixture : ::testing::Test {
  ClipboardFixture() { SetClipboard(&memory); }
  ~ClipboardFixture() override { SetClipboard(nullptr); }
  MemoryClipboard memory;
};

TEST(ClipboardFormatTest, CodesMapToTheirMimeTypesAndOthersToNone) {
  const std::vector<std::pair<int, std::string>> expected = {
      {0, "text/plain"}, {4, "application/vnd.lotus-1-2-3"}, {5, "application/x-dif"},
      {7, "text/html"}, {8, "application/vnd.ms-excel"}, {10, "text/csv"},
      {11, "application/x-xml-spreadsheet"}, {12, "text/rtf"}};
  ASSERT_EQ(ClipboardFormats().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ClipboardFormats()[i].code, expected[i].first);
    EXPECT_EQ(ClipboardMimeType(expected[i].first), expected[i].second);
  }
  for (int code : {-1, 1, 2, 3, 6, 9, 13, 130}) EXPECT_TRUE(ClipboardMimeType(code).empty()) << code;
}

TEST_F(ClipboardFixture, PutsEachCodeUnderItsTypeAndWrapsHtml) {
  ASSERT_TRUE(ClipboardOpen(true));
  EXPECT_TRUE(SetClipboardText("a\tb\r\n"));
  EXPECT_TRUE(ClipboardPutFormat(5, std::string("D\0F", 3)));
  EXPECT_TRUE(ClipboardPutFormat(7, "0123456789"));
  EXPECT_FALSE(ClipboardPutFormat(130, "tex"));
  EXPECT_TRUE(ClipboardClose());
  EXPECT_EQ(memory.Types(), (std::vector<std::string>{"text/plain", "application/x-dif", "text/html"}));
  EXPECT_EQ(*GetClipboardText(), "a\tb\r\n");
  EXPECT_EQ(*ClipboardGetFormat(5), std::string("D\0F", 3));
  const std::string html = *ClipboardGetFormat(7);
  EXPECT_EQ(html, "<html>0123456789</html>");
  EXPECT_EQ(html.size(), 23u);
  EXPECT_TRUE(ClipboardHasFormat(5));
  EXPECT_FALSE(ClipboardHasFormat(10));
  EXPECT_FALSE(ClipboardGetFormat(10).has_value());
}

TEST_F(ClipboardFixture, EmptyFirstClearsAndPutOutsideOpenIsRefused) {
  ASSERT_TRUE(ClipboardOpen(true));
  SetClipboardText("old");
  ClipboardClose();
  EXPECT_FALSE(SetClipboardText("late"));
  ASSERT_TRUE(ClipboardOpen(false));
  ClipboardClose();
  EXPECT_EQ(*GetClipboardText(), "old");
  ASSERT_TRUE(ClipboardOpen(true));
  ClipboardClose();
  EXPECT_FALSE(GetClipboardText().has_value());
}

TEST_F(ClipboardFixture, HeldClipboardFailsToOpenAndKeepsItsContents) {
  ASSERT_TRUE(ClipboardOpen(true));
  SetClipboardText("kept");
  ClipboardClose();
  memory.held_elsewhere = true;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ClipboardOpen(true));
  const std::string alert = testing::internal::GetCapturedStderr();
  EXPECT_NE(alert.find(kClipboardHeldAlert), std::string::npos);
  EXPECT_EQ(*GetClipboardText(), "kept");
}

TEST_F(ClipboardFixture, SessionClosesOnAThrownError) {
  try {
    ClipboardSession session(true);
    ASSERT_TRUE(session.IsOpen());
    throw std::runtime_error("writer failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(memory.open);
}

}  // namespace
}  // namespace quob::framework::clipboard
