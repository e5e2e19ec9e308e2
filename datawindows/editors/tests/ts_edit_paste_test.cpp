// Paste into the series editor from the clipboard: a DIF block written by the spreadsheet
// program (fixtures/make_paste_fixtures.sh) and the same block as CSV text give one set of
// values; DIF wins over text; a held clipboard pastes nothing.
#include "datawindows/editors/ts_edit_paste.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "framework/clipboard/clipboard.h"
#include "framework/clipboard/memory_clipboard.h"
#include "runtime/application_hooks.h"
#include "runtime/missing_value.h"

namespace quob::datawindows {
namespace {

// Reads a fixture in binary mode so that its line ends reach the reader unchanged. A file that
// cannot be opened gives an empty string, which the size checks of the caller would show.
std::string Fixture(const char* name) {
  std::ifstream in(std::string(QUOB_SOURCE_DIR) + "/datawindows/editors/tests/fixtures/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An editor over an empty, undated series. With a count of 0 InitValues makes the one missing
// value itself and does not call FetchValues, so no override is needed.
class Editor : public TSEditDocument {
 public:
  Editor() {
    SetSeriesInfo("X", runtime::ECalendar{}, 0);
    InitValues();
    LayOut(4);
  }
};

// Pastes the bytes, offered under one format only, into a new editor and returns the resulting
// series. The paste starts on the editor's single missing value, overwrites it and lets the series
// grow, so the result has just the pasted values.
std::vector<double> PastedValues(const char* mime, const std::string& bytes) {
  framework::clipboard::MemoryClipboard clipboard;
  framework::clipboard::SetClipboard(&clipboard);
  clipboard.Open(true);
  clipboard.Put(mime, bytes);
  // Closed before pasting, because a clipboard that is still held gives nothing to paste.
  clipboard.Close();
  Editor e;
  EXPECT_TRUE(PasteFromClipboard(e));
  // The clipboard is a local object, so the global pointer to it is cleared before it goes out of
  // scope.
  framework::clipboard::SetClipboard(nullptr);
  std::vector<double> v;
  for (std::int64_t k = e.First(); k <= e.Last(); ++k) v.push_back(e.Value(k));
  return v;
}

TEST(SeriesEditorPaste, SpreadsheetDifAndCsvTextGiveTheSameValues) {
  const std::vector<double> dif = PastedValues("application/x-dif", Fixture("paste_block.dif"));
  const std::vector<double> csv = PastedValues("text/plain", Fixture("paste_block.csv"));
  const double expected[] = {1.5, 2, 3.25, -4, runtime::MissingValue(), 6e-3, 7, 8, 9};
  ASSERT_EQ(dif.size(), 9u);
  ASSERT_EQ(csv.size(), 9u);
  for (std::size_t k = 0; k < 9; ++k) {
    // Missing values are compared by validity, not with ==, so the test does not depend on how one
    // is represented.
    if (!runtime::IsValidValue(expected[k])) {
      EXPECT_FALSE(runtime::IsValidValue(dif[k])) << k;
      EXPECT_FALSE(runtime::IsValidValue(csv[k])) << k;
    } else {
      EXPECT_EQ(dif[k], expected[k]) << k;
      EXPECT_EQ(csv[k], expected[k]) << k;
    }
  }
}

TEST(SeriesEditorPaste, FormatOrderAndHeldClipboard) {
  framework::clipboard::MemoryClipboard clipboard;
  framework::clipboard::SetClipboard(&clipboard);
  clipboard.Open(true);
  clipboard.Put("text/plain", "5 6\n");
  // The returned number identifies the reader: 121 with text alone, 124 as soon as DIF is offered
  // beside it.
  EXPECT_EQ(ChoosePasteReader(), 121);
  EXPECT_TRUE(Editor().CanPaste());
  clipboard.Put("application/x-dif", Fixture("paste_block.dif"));
  EXPECT_EQ(ChoosePasteReader(), 124);
  clipboard.Close();
  // Opening with true again must discard the two earlier formats, or CanPaste below would still
  // find them.
  clipboard.Open(true);
  clipboard.Put("text/html", "<p>1</p>");
  clipboard.Close();
  Editor e;
  EXPECT_FALSE(e.CanPaste());
  EXPECT_FALSE(PasteFromClipboard(e));  // no table format: nothing happens
  EXPECT_FALSE(e.IsModified());
  framework::clipboard::SetClipboard(nullptr);
}

}  // namespace
}  // namespace quob::datawindows
