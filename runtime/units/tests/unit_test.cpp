// Units: lookup, OPEN/CHANGE/CLOSE cores, standard units, start-up opening and line reading.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/memory/memory_handle.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_output.h"
#include "runtime/units/unit_source.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::runtime {
namespace {

using testing_support::ErrorNumberOf;
using testing_support::MessageNumberOf;
using UnitTest = testing_support::UnitsTest;

// Exercises units through lookup, alias, open, read and write calls against the fixture's unit
// table and temporary folder. A typical test names a file with OpenUnitFile, opens it with
// OpenUnit, then checks the unit's mode, state or file contents. ErrorNumberOf is used where a
// call must fail with an error, MessageNumberOf where it must only warn. The current output unit
// and the error callback are process state, so the set-up and mode-error tests reset them before
// they end.
TEST_F(UnitTest, NamesCompareWithoutCaseOverSixteenCharacters) {
  UNIT* output = FindUnit(table(), "OUTPUT", kFindOrError);
  EXPECT_EQ(FindUnit(table(), "output", kFindOrError), output);
  EXPECT_EQ(FindUnit(table(), "Output", kFindOrError), output);

  // The name has 20 characters and 16 are kept, so the full name and its first 16 characters find
  // the same unit below.
  UNIT* made = FindUnit(table(), "TWENTYCHARACTERNAME1", kFindOrCreate);
  EXPECT_STREQ(made->name, "TWENTYCHARACTERN");
  EXPECT_EQ(FindUnit(table(), "twentycharactername1", kFindOrError), made);
  EXPECT_EQ(FindUnit(table(), "TWENTYCHARACTERN", kFindOrError), made);
  EXPECT_EQ(table()->first, made);  // new units go to the head of the table
}

TEST_F(UnitTest, LookupModes) {
  EXPECT_EQ(ErrorNumberOf([&] { FindUnit(table(), "NOSUCH", kFindOrError); }), 1804);
  EXPECT_EQ(FindUnit(table(), "NOSUCH", kFindWithFile), nullptr);
  FindUnit(table(), "EMPTY", kFindOrCreate);
  // The unit now exists but has no file name, which this lookup mode treats like a missing unit.
  EXPECT_EQ(FindUnit(table(), "EMPTY", kFindWithFile), nullptr);
  EXPECT_NE(FindUnit(table(), "OUTPUT", kFindWithFile), nullptr);
  EXPECT_EQ(FindUnit(table(), "PLOT", kFindWithFile), nullptr);  // PLOT has no file name
}

TEST_F(UnitTest, StandardUnitsHaveTheirModesAndDevices) {
  struct Expected {
    const char* name;
    int mode;
    int device_kind;
    const char* file_name;
  };
  // The modes are compared whole, so creation must leave no bit beyond those its table sets.
  // PRINTER reports the generic kind because its device class does not override Kind.
  constexpr Expected kUnits[] = {
      {"PRINTER", 0xC3, kDeviceGeneric, "PRINTER"}, {"SCREEN", 0xC3, kDeviceWindow, "SCREEN"},
      {"KEYBOARD", 0x1C0, kDeviceWindow, "KEYBOARD"}, {"OUTPUT", 0x43, kDeviceFile, "OUTPUT"},
      {"INPUT", 0x40, kDeviceFile, "INPUT"},          {"PLOT", 0x47, kDeviceFile, ""},
  };
  for (const Expected& e : kUnits) {
    SCOPED_TRACE(e.name);
    UNIT* unit = FindUnit(table(), e.name, kFindOrError);
    EXPECT_EQ(unit->mode, e.mode);
    EXPECT_EQ(unit->device->Kind(), e.device_kind);
    EXPECT_STREQ(unit->file_name, e.file_name);
  }
  EXPECT_EQ(ScreenUnit()->device->Mode(), 3);
  EXPECT_EQ(KeyboardUnit()->device->Mode(), 0);
  EXPECT_STREQ(PrinterUnit()->name, "PRINTER");
}

TEST_F(UnitTest, FixedUnitsRefuseOpenAndChangeAndOnlyWarnOnClose) {
  for (const char* name : {"SCREEN", "KEYBOARD", "PRINTER"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrorNumberOf([&] { OpenUnitFile(table(), name, "x.txt", kModeWrite); }), 1805);
    EXPECT_EQ(ErrorNumberOf([&] { AliasUnit(table(), name, "OUTPUT", true); }), 1805);
  }
  UNIT* screen = ScreenUnit();
  EXPECT_EQ(MessageNumberOf([&] { screen->Close(); }), 1805);
  EXPECT_EQ(screen->mode, 0xC3);  // unchanged
}

TEST_F(UnitTest, AliasCirclesAreRefused) {
  AliasUnit(table(), "B", "OUTPUT", false);
  // A must exist before B can point at it, since a missing target is error 1804, as the last check
  // shows.
  FindUnit(table(), "A", kFindOrCreate);
  AliasUnit(table(), "B", "A", false);
  // B already leads to A, so pointing A at B would close the circle; the refusal must leave A
  // without an alias.
  EXPECT_EQ(ErrorNumberOf([&] { AliasUnit(table(), "A", "B", false); }), 1806);
  EXPECT_EQ(FindUnit(table(), "A", kFindOrError)->alias, nullptr);
  // Naming a unit as its own target is not counted as a circle: no 1806, and the alias stays null.
  EXPECT_EQ(ErrorNumberOf([&] { AliasUnit(table(), "A", "A", false); }), -1);
  EXPECT_EQ(FindUnit(table(), "A", kFindOrError)->alias, nullptr);
  EXPECT_EQ(ErrorNumberOf([&] { AliasUnit(table(), "A", "MISSING", false); }), 1804);
}

TEST_F(UnitTest, AliasOfAStandardUnitChecksModes) {
  // A closed ordinary target takes the standard unit's mode.
  UNIT* target = OpenUnitFile(table(), "RESULTS", folder_.File("r.txt").c_str(), 0);
  // RESULTS was given mode 0 and is not open, so it takes over the low four bits of OUTPUT: 0x43 &
  // 0xF is 0x3, on the unit and on its device alike.
  AliasUnit(table(), "OUTPUT", "RESULTS", false);
  EXPECT_EQ(target->mode & 0xF, 0x3);
  EXPECT_EQ(target->device->Mode() & 0xF, 0x3);

  // An open target of another kind is a mode conflict.
  folder_.Write("in.txt", "x\n");
  OpenUnitFile(table(), "SOURCE1", folder_.File("in.txt").c_str(), 0);
  ASSERT_NE(OpenUnit(table(), "SOURCE1", 0, kTextFileType), nullptr);
  // PLOT has 7 in the low four bits and SOURCE1 is already open with 0, so the two cannot be
  // brought together.
  EXPECT_EQ(ErrorNumberOf([&] { AliasUnit(table(), "PLOT", "SOURCE1", false); }), 1802);
}

TEST_F(UnitTest, OpenOfAnOpenUnitKeepsItsStateAndMode) {
  std::string path = folder_.File("out.txt");
  OpenUnitFile(table(), "COPY", path.c_str(), kModeWrite | kModeCreate);
  UNIT* unit = OpenUnit(table(), "COPY", kModeWrite | kModeCreate, kTextFileType);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->device->State(), 3);
  int mode = unit->mode;
  // State 3 marks a created file; a repeated open returns it unchanged instead of opening the file
  // again, and the narrower request does not replace the stored mode.
  EXPECT_EQ(unit->Open(kModeWrite, kTextFileType), 3);  // a plain write request fits
  EXPECT_EQ(unit->mode, mode);
  EXPECT_EQ(ErrorNumberOf([&] { unit->Open(kModeWrite | kModeBinary, 0); }), 1802);
  ASSERT_TRUE(WriteUnitText(unit, kTextPiece, "kept\n"));
  unit->Close();
  EXPECT_EQ(folder_.Read("out.txt"), "kept\n");
  EXPECT_EQ(unit->device->State(), 0);
}

TEST_F(UnitTest, ExclusiveOpenRefusesASecondRequest) {
  std::string path = folder_.File("only.txt");
  OpenUnitFile(table(), "ONCE", path.c_str(), kModeWrite | kModeCreate | kModeExclusive);
  UNIT* unit = OpenUnit(table(), "ONCE", kModeWrite | kModeCreate | kModeExclusive, 0);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(ErrorNumberOf([&] { unit->Open(kModeWrite | kModeCreate | kModeExclusive, 0); }), 1845);
}

TEST_F(UnitTest, SetupOpensOutputOrFallsBackToScreen) {
  std::string path = folder_.File("run.out");
  UNIT* output = FindUnit(table(), "OUTPUT", kFindOrError);
  std::snprintf(output->file_name, sizeof output->file_name, "%s", path.c_str());
  // With this bit a failed open of INPUT returns at once instead of asking the user for a file.
  FindUnit(table(), "INPUT", kFindOrError)->mode |= kModeNoRetry;
  SetupStandardUnits(table(), true);
  EXPECT_EQ(GetOutputUnit(), output);
  EXPECT_EQ(output->device->State(), 3);
  SetOutputUnit(nullptr);
  output->Close();

  std::snprintf(output->file_name, sizeof output->file_name, "%s", "/no/such/folder/run.out");
  // The open must fail here without asking the user; setup then makes OUTPUT an alias of SCREEN,
  // and SCREEN itself becomes the current output.
  output->mode = 0x40 | kModeNoRetry;
  SetupStandardUnits(table(), true);
  EXPECT_EQ(output->alias, ScreenUnit());
  EXPECT_EQ(output->resolved, ScreenUnit());
  EXPECT_EQ(GetOutputUnit(), ScreenUnit());
  SetOutputUnit(nullptr);
}

TEST_F(UnitTest, WritesFollowTheAliasChain) {
  std::string path = folder_.File("chain.txt");
  UNIT* end = OpenUnitFile(table(), "END", path.c_str(), kModeWrite | kModeCreate);
  ASSERT_NE(OpenUnit(table(), "END", kModeWrite | kModeCreate, kTextFileType), nullptr);
  FindUnit(table(), "MIDDLE", kFindOrCreate);
  AliasUnit(table(), "MIDDLE", "END", false);
  AliasUnit(table(), "FRONT", "MIDDLE", false);
  SetupStandardUnits(table(), false);
  UNIT* front = FindUnit(table(), "FRONT", kFindOrError);
  EXPECT_EQ(ResolveUnitAlias(front), end);
  EXPECT_TRUE(WriteUnitText(front, kTextPiece, "through\n"));
  end->Close();
  EXPECT_EQ(folder_.Read("chain.txt"), "through\n");
}

// Reads a unit to its end through a unit source: the characters and the final line count.
std::string ReadAll(UNIT* unit, std::int64_t* lines) {
  UnitSource source(unit);
  std::string text;
  // The limit ends the loop even if the source fails to report its end with -1.
  for (int i = 0; i < 1000; ++i) {
    int c = source.ReadChar();
    if (c == -1) break;
    text += static_cast<char>(c);
  }
  *lines = unit->line;
  return text;
}

TEST_F(UnitTest, SourceReadingEndsTheLastLineAndCountsLines) {
  struct Case {
    const char* bytes;
    const char* delivered;
    std::int64_t lines;
  };
  // Counting starts at 1 and rises with each line end in the file; the one supplied for an
  // unfinished last line does not count. The first case delivers two line ends but counts one,
  // giving 2; the second counts both, giving 3.
  constexpr Case kCases[] = {
      {"a = 1\nb", "a = 1\nb\n", 2},
      {"a = 1\nb\n", "a = 1\nb\n", 3},
      {"", "", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bytes);
    folder_.Write("prog.src", c.bytes);
    UNIT* unit = OpenUnitFile(table(), "PROG", folder_.File("prog.src").c_str(), 0);
    ASSERT_NE(OpenUnit(table(), "PROG", 0, kTextFileType), nullptr);
    std::int64_t lines = 0;
    EXPECT_EQ(ReadAll(unit, &lines), c.delivered);
    EXPECT_EQ(lines, c.lines);
    EXPECT_TRUE(unit->at_end);
    unit->Rewind();
    EXPECT_EQ(unit->line, 1);
    EXPECT_FALSE(unit->at_end);
    unit->Close();
  }
}

TEST_F(UnitTest, HighBytesArriveAsSignedCodes) {
  folder_.Write("high.src", "\xA0x\n");
  OpenUnitFile(table(), "HIGH", folder_.File("high.src").c_str(), 0);
  UNIT* unit = OpenUnit(table(), "HIGH", 0, kTextFileType);
  ASSERT_NE(unit, nullptr);
  UnitSource source(unit);
  // Byte 0xA0 is 160, which as a signed 8-bit value is 160 - 256 = -96.
  EXPECT_EQ(source.ReadChar(), -96);
  EXPECT_EQ(source.ReadChar(), 'x');
}

TEST_F(UnitTest, ModeErrorNamesTheDirectionAndKind) {
  std::string text;
  // The callback is a plain function pointer and its lambda can capture nothing, so it reaches the
  // local string through a static pointer.
  static std::string* captured = nullptr;
  captured = &text;
  ErrorCallback previous = SetErrorCallback([](const char* t) {
    *captured = t;
    return 0;
  });
  EXPECT_EQ(ErrorNumberOf([] { ReportUnitModeError("DATA", kModeWrite | kModeBinary); }), 1802);
  // Restored while text is still alive, since a later message would otherwise be written through a
  // dangling pointer.
  SetErrorCallback(previous);
  EXPECT_NE(text.find("DATA"), std::string::npos) << text;
  EXPECT_NE(text.find("Writing In Binary Mode"), std::string::npos) << text;
}

TEST_F(UnitTest, FileSizeKeepsThePosition) {
  folder_.Write("ten.bin", "0123456789");
  std::FILE* stream = std::fopen(folder_.File("ten.bin").c_str(), "rb");
  ASSERT_NE(stream, nullptr);
  std::fseek(stream, 3, SEEK_SET);
  // Measuring must not move the stream: it stood at 3 and must still be there afterwards.
  EXPECT_EQ(FileSize(stream), 10);
  EXPECT_EQ(std::ftell(stream), 3);
  std::fclose(stream);
}

}  // namespace
}  // namespace quob::runtime
