#include "app/menus/file_type_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "framework/choosers/chooser_filters.h"
#include "framework/choosers/file_type_table.h"

namespace quob::app {
namespace {

TEST(FileTypeTable, HoldsItsRowsInOrderWithTheReservedBlock) {
  const auto rows = FileTypeTable();
  ASSERT_EQ(rows.size(), 54u);
  EXPECT_EQ(rows.front().code, 1);
  EXPECT_EQ(rows[8].code, 142);
  EXPECT_EQ(rows[39].code, 214);
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(rows[40 + i].code, 301 + i);
    EXPECT_EQ(rows[40 + i].default_extension, nullptr);
    EXPECT_EQ(rows[40 + i].filter_name, nullptr);
  }
  EXPECT_EQ(rows[51].code, 107);
  EXPECT_EQ(rows.back().code, 144);
  EXPECT_STREQ(FindFileType(126)->filter_name, "Excel 2007 Files (*.xlsx)");
  EXPECT_EQ(FindFileType(999), nullptr);
}

// Every row with an extension is found by it in any case; an extension that stands twice
// ("xml", "eps", "pdf", "plt") gives the first row's kind.
TEST(FileTypeTable, EveryExtensionFindsTheFirstRowThatHoldsIt) {
  std::set<std::string> seen;
  for (const FileTypeRow& row : FileTypeTable()) {
    if (row.default_extension == nullptr) continue;
    std::string upper = row.default_extension;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool first = seen.insert(row.default_extension).second;
    if (first) {
      EXPECT_EQ(FileTypeFromExtension(std::string("dir/x.") + row.default_extension), row.code) << row.default_extension;
      EXPECT_EQ(FileTypeFromExtension("x." + upper), row.code) << upper;
    } else {
      EXPECT_NE(FileTypeFromExtension(std::string("x.") + row.default_extension), row.code) << row.default_extension;
    }
  }
}

TEST(FileTypeTable, NamesAndTheirKinds) {
  const struct {
    const char* name;
    int kind;
  } cases[] = {
      {"x.XLSX", 126},
      {"data.quo", 101},
      {"prog.qpf", 3},
      {"prog.prg", 5},
      {"graph.xml", 131},
      {"plot.eps", 202},
      {"out.pdf", 209},
      {"unknown.zzz", 1},
      {"no_extension", 1},
      {"trailing.", 1},
      {"dir.quo/file", 1},        // the dot belongs to the folder
      {"C:\\dir.xls\\prog", 1},   // a backslash ends the folder too
      {"drive:name.csv", 122},    // so does a colon
      {"archive.tar.JSON", 109},  // the last dot counts
      {"", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(FileTypeFromExtension(c.name), c.kind) << c.name;
}

// Once installed, the choosers read this table: their lookups agree with the program's and
// their filters come from its rows (a reserved row is skipped, as any code without a filter).
TEST(FileTypeTable, TheChoosersReadTheInstalledTable) {
  InstallFileTypeTable();
  namespace ch = framework::choosers;
  ASSERT_EQ(ch::GetFileTypeTable().data(), FileTypeTable().data());
  for (const char* name : {"x.XLSX", "d/prog.qpf", "drive:name.csv", "graph.xml", "a.zzz", "dir.quo/file", ""})
    EXPECT_EQ(ch::FileTypeFromExtension(name), FileTypeFromExtension(name)) << name;
  const int types[] = {3, 126, 0};
  const ch::ChooserFilters filters = ch::BuildFilters(types, 126);
  ASSERT_EQ(filters.filters.size(), 2u);
  EXPECT_EQ(filters.filters[0].name, "QUOB Program Files(*.qpf,*.prg)");
  EXPECT_EQ(filters.filters[0].patterns, (std::vector<std::string>{"*.qpf", "*.QPF", "*.prg", "*.PRG"}));
  EXPECT_EQ(filters.selected, 1);
  EXPECT_EQ(filters.default_extension, "qpf");
}

}  // namespace
}  // namespace quob::app
