// The list of global variables over the symbol table: type and value texts, names cut to
// 15 characters, names sorted by bytes, deletion within a shared chain slot, refresh on
// the next focus, and Delete and Open greyed while a program runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/globals/global_variable_list.h"
#include "app/tests/app_test_support.h"
#include "app/quob_application.h"
#include "interpreter/session/statement.h"
#include "language/matrix.h"
#include "language/symbol_table.h"
#include "runtime/missing_value.h"

namespace quob::app::globals {
namespace {

// Works on the list alone, with no frame or window system. The helpers write through the pointer
// that DeclareGlobalVariable returns, so the C++ type of each cast must fit the type code passed.
class GlobalListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    application.StartUp(folder.File("quob.conf"));
    interp::ResetInterpreter(false);
  }
  static void Real(const char* name, double value) {
    *static_cast<double*>(language::DeclareGlobalVariable(name, 2)) = value;
  }
  static void Integer(const char* name, std::int64_t value) {
    *static_cast<std::int64_t*>(language::DeclareGlobalVariable(name, 1)) = value;
  }
  // The declared array gets its sides only from Dimension; the value text and the storage test
  // both depend on that step.
  static void Rectangular(const char* name, std::int64_t rows, std::int64_t cols) {
    auto* array = static_cast<language::MATRIX*>(language::DeclareGlobalVariable(name, 16));
    language::MATRIX::Dimension(array, rows, cols);
  }
  // Matches the shown name, so a long name has to be looked up in its cut form.
  long RowOf(const GlobalVariableList& list, const std::string& name) {
    for (long r = 0; r < list.RowCount(); ++r)
      if (list.CellText(r, kNameColumn) == name) return r;
    return -1;
  }
  app_testing::TempFolder folder;
  QUOBAppl application{QUOB_BIN_DIR "/quob"};
};

// Covers each form of value text. The 21-letter name is expected as its first 15 letters, and its
// 1.0 prints as "1" because of the %g format.
TEST_F(GlobalListTest, TypesValuesAndCutNames) {
  Real("R", 2.5);
  Integer("N", 42);
  Rectangular("M", 3, 4);
  Real("AVERYVERYVERYLONGNAME", 1.0);
  Real("MISSING", runtime::MissingValue());
  // The constructor takes the snapshot, so the list has to be made after the variables.
  GlobalVariableList list;
  const struct {
    const char* name;
    const char* type;
    const char* value;
  } cases[] = {
      {"R", "REAL", "2.5"},
      {"N", "INTEGER", "42"},
      {"M", "RECTANGULAR[REAL]", "3 x 4"},
      {"AVERYVERYVERYLO", "REAL", "1"},
      {"MISSING", "REAL", "NA"},  // the system's missing-value text, not "-nan"
  };
  for (const auto& c : cases) {
    const long row = RowOf(list, c.name);
    ASSERT_GE(row, 0) << c.name;
    EXPECT_EQ(list.CellText(row, kTypeColumn), c.type) << c.name;
    EXPECT_EQ(list.CellText(row, kValueColumn), c.value) << c.name;
  }
  // Neighbouring rows are compared by full name, since names cut to 15 characters could tie. The
  // string comparison orders bytes as strcmp does.
  for (long r = 1; r < list.RowCount(); ++r)
    EXPECT_LE(std::string(list.Row(r - 1).full_name), std::string(list.Row(r).full_name));
  EXPECT_STREQ(GlobalVariableList::Title(), "List of Global Variables");
}

// "AB" and "BA" have the same byte sum, so they share a slot of the table.
TEST_F(GlobalListTest, DeletingOneNameOfASharedSlotKeepsTheOthers) {
  // "AB" and "BA" both sum to 65 + 66 = 131, while "CA" and "AC" both sum to 132, which gives two
  // colliding pairs.
  Real("AB", 1.0);
  Real("BA", 2.0);
  Real("CA", 3.0);
  Real("AC", 4.0);
  GlobalVariableList list;
  // Both row numbers come from the same snapshot, and they stay right because the list collects
  // the names before it refills.
  list.DeleteSelected({RowOf(list, "BA"), RowOf(list, "AB")});
  EXPECT_EQ(RowOf(list, "AB"), -1);
  EXPECT_EQ(RowOf(list, "BA"), -1);
  language::SymbolEntry entry;
  ASSERT_NE(language::GlobalSymbols().Find("CA", &entry), nullptr);
  // Reading the value as well shows that the surviving entry still leads to its own object.
  EXPECT_EQ(*static_cast<double*>(entry.value.object), 3.0);
  ASSERT_NE(language::GlobalSymbols().Find("AC", &entry), nullptr);
  EXPECT_EQ(*static_cast<double*>(entry.value.object), 4.0);
  EXPECT_GE(RowOf(list, "CA"), 0);
}

TEST_F(GlobalListTest, ANewNameAppearsOnTheNextFocusAndARunningProgramGreysDelete) {
  // This first snapshot is taken before the hook is set, so it goes by the default test for a run.
  GlobalVariableList list;
  bool running = false;
  list.program_running = [&running] { return running; };
  Real("FRESH", 1.0);
  EXPECT_EQ(RowOf(list, "FRESH"), -1);
  // Without this mark OnFocus would do nothing, since it refills only when a refresh is pending.
  list.Notify(517);
  running = true;
  list.OnFocus();  // no snapshot while the program writes the table
  EXPECT_EQ(RowOf(list, "FRESH"), -1);
  EXPECT_FALSE(list.DeleteEnabled());
  const long rows = list.RowCount();
  // Row 0 exists, so only the running program can stop this delete.
  list.DeleteSelected({0});
  EXPECT_EQ(list.RowCount(), rows);
  running = false;
  // No second 517 is sent: the mark has to survive the refused refill above.
  list.OnFocus();
  EXPECT_GE(RowOf(list, "FRESH"), 0);
  EXPECT_TRUE(list.DeleteEnabled());
}

TEST_F(GlobalListTest, OpenIsGreyedUntilTheMatrixWindowsExist) {
  Rectangular("M", 2, 2);
  Real("R", 1.0);
  GlobalVariableList list;
  // The matrix has storage, so the empty open_matrix alone keeps Open off.
  EXPECT_FALSE(list.OpenEnabled(RowOf(list, "M")));
  std::string opened;
  list.open_matrix = [&opened](const std::string& name, language::MATRIX*, std::int64_t category) {
    opened = name + ":" + std::to_string(category);
  };
  // A real scalar is no array type, so it stays closed even with the hook set.
  EXPECT_FALSE(list.OpenEntry(RowOf(list, "R")));
  EXPECT_TRUE(list.OpenEntry(RowOf(list, "M")));
  // Type code 16 belongs to category 2, and the callback receives the category, not the type.
  EXPECT_EQ(opened, "M:2");
}

}  // namespace
}  // namespace quob::app::globals
