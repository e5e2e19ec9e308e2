// A choice in a menu that a running program added: the recorded key reaches
// "%MENUCHOICE" and the program's pause falls by one.
#include "app/menus/program_menu_command.h"

#include <gtest/gtest.h>

#include "interpreter/reader/interpreter_state.h"
#include "language/reserved_variables.h"
#include "language/symbol_table.h"

namespace quob::app {
namespace {

class ProgramMenuCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    language::ResetGlobalSymbols();
    language::DeclareReservedVariables();
    language::SetReservedScalar("%MENUCHOICE", std::int64_t{-7});
  }
  void TearDown() override { interp::GetInterpreterState().pause_count = 0; }

  static std::int64_t MenuChoice() {
    language::SymbolEntry entry;
    EXPECT_NE(language::GlobalSymbols().Find("%MENUCHOICE", &entry), nullptr);
    return *static_cast<std::int64_t*>(entry.value.object);
  }
  ProgramMenuKeys keys;
};

TEST_F(ProgramMenuCommand, ChoicesStoreTheirKeyAndLowerThePause) {
  keys.Record(1, 3, 4242);  // item 3 of the second menu
  keys.Record(7, 99 % kProgramMenuItems, 77);
  const struct {
    int command;
    int pause_before;
    std::int64_t choice;
    int pause_after;
  } cases[] = {
      {30104, 2, 4242, 1},   // 30001 + 100 x 1 + 3
      {30104, 0, 4242, 0},   // a pause of 0 stays 0
      {30105, 1, -7, 0},     // an item without a recorded key leaves the choice alone
      {30801, 3, -7, 2},     // menu 8 and later: only the pause falls
      {31000, 1, -7, 0},
  };
  for (const auto& c : cases) {
    language::SetReservedScalar("%MENUCHOICE", std::int64_t{-7});
    interp::GetInterpreterState().pause_count = c.pause_before;
    ASSERT_TRUE(IsProgramMenuCommand(c.command));
    DoProgramMenuCommand(c.command, keys);
    EXPECT_EQ(MenuChoice(), c.choice) << c.command;
    EXPECT_EQ(interp::GetInterpreterState().pause_count.load(), c.pause_after) << c.command;
  }
  EXPECT_FALSE(IsProgramMenuCommand(30000));
  EXPECT_FALSE(IsProgramMenuCommand(31001));
}

TEST_F(ProgramMenuCommand, KeysOutsideTheTableAreRefusedAndAMenuCanBeCleared) {
  EXPECT_FALSE(keys.Record(8, 0, 1));
  EXPECT_FALSE(keys.Record(0, kProgramMenuItems, 1));
  EXPECT_FALSE(keys.Record(-1, 0, 1));
  EXPECT_TRUE(keys.Record(2, 0, 5));
  keys.Clear(2);
  EXPECT_FALSE(keys.Key(2, 0).has_value());
}

}  // namespace
}  // namespace quob::app
