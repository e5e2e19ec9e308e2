// Tests of the instruction, option and parameter tables.
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interpreter/reader/instruction_aliases.h"
#include "interpreter/reader/instruction_lookup.h"
#include "interpreter/reader/instruction_table.h"
#include "interpreter/reader/option_descriptors.h"
#include "interpreter/reader/option_names.h"
#include "interpreter/reader/parameter_descriptors.h"

namespace quob::interp {
namespace {

TEST(InstructionTableTest, RowsBlockKeywordsAndDispatchNumbering) {
  const auto table = InstructionTable();
  ASSERT_EQ(table.size(), 234u);
  const char* const block_keys[22] = {"PRO", "FUN", "BEG", "MEN", "DO",  "DOF", "LOO", "WHI",
                                      "UNT", "IF",  "ELS", "CHO", "BRA", "NEX", "BRE", "RET",
                                      "EXI", "END", "CAR", "OPT", "FIX", "NOT"};
  for (int n = 1; n <= 22; ++n) {
    const InstructionRow& row = InstructionRowOf(n);
    EXPECT_STREQ(row.key, block_keys[n - 1]) << n;
    EXPECT_EQ(row.parameter_count, 0) << n;
    EXPECT_EQ(row.option_count, 0) << n;
    EXPECT_TRUE(IsBlockKeyword(n));
  }
  EXPECT_FALSE(IsBlockKeyword(23));
  struct Case { int number; const char* key; int dispatch; };
  // The dispatch case is the number minus 23, so 64 gives 41 and 234 gives 211. Keys are not
  // unique in the table: END stands at 18, 41 and 173, and RET at 16 and 72, so a key by itself
  // does not settle the number.
  const Case cases[] = {{23, "NEW", 0},   {30, "DIS", 7},   {41, "END", 18}, {64, "OS", 41},
                        {72, "RET", 49},  {139, "LIN", 116}, {173, "END", 150},
                        {229, "X11", 206}, {234, "DSG", 211}};
  for (const Case& c : cases) {
    EXPECT_STREQ(InstructionRowOf(c.number).key, c.key) << c.number;
    EXPECT_EQ(DispatchCase(c.number), c.dispatch) << c.number;
  }
  // Keys are zero-filled to 8 bytes.
  const InstructionRow& os = InstructionRowOf(64);
  // A string comparison stops at the first zero byte and would accept stray bytes after it. The
  // two letters of OS leave bytes 2 to 7, each of which must be zero.
  for (int i = 2; i < 8; ++i) EXPECT_EQ(os.key[i], '\0');
}

// Recomputes where each row's parameters and options must start by adding up the lengths of the
// rows before it, so a count or a start edited alone shows up as a mismatch. Row 30 has one
// parameter, for example, so row 31 must start one past row 30's first parameter.
TEST(InstructionTableTest, RowsTileBothDescriptorTables) {
  std::int64_t parameter = 0, slot = 0, largest = 0;
  for (int n = 1; n <= kInstructionCount; ++n) {
    const InstructionRow& row = InstructionRowOf(n);
    EXPECT_EQ(row.first_parameter, parameter) << n;
    EXPECT_EQ(row.first_option_slot, slot) << n;
    parameter += row.parameter_count;
    // Reads the image, not the working table, so defaults changed at run time play no part. The
    // walk starts at the stored slot, which has just been compared with the running sum.
    const std::int64_t* d = OptionDescriptorImage().data() + row.first_option_slot;
    for (std::int64_t j = 0; j < row.option_count; ++j) {
      // Descriptors differ in length because the choice keywords are stored inside them, so each
      // one is asked for its size. The sum is taken before d moves; afterwards the size would be
      // that of the next descriptor.
      slot += OptionDescriptorSize(d);
      d += OptionDescriptorSize(d);
    }
    largest = std::max(largest, row.option_count);
  }
  // After the last row the sums must land exactly on the table sizes, which rules out descriptors
  // at the end that no row owns.
  EXPECT_EQ(parameter, kParameterDescriptorCount);
  EXPECT_EQ(slot, kOptionSlotCount);
  EXPECT_EQ(largest, 60);  // GARCH and DLM
  EXPECT_LE(largest, kOptionBlockCapacity);
  EXPECT_EQ(InstructionRowOf(154).option_count, 60);
  EXPECT_EQ(InstructionRowOf(231).option_count, 60);
}

// One option as the tables give it: key, type, default (REAL defaults as reals), choices.
struct ExpectedOption {
  const char* key;
  std::int64_t type;
  double default_value;
  // Keywords in table order, joined by single blanks. An option without choices needs an empty
  // text here, not a null pointer, because the first character is read unconditionally.
  const char* choices;
};

// Compares the complete option list of one instruction, in order. Instruction numbers start at 1
// but option positions start at 0. The fatal check on the count leaves just this helper, so the
// calling test goes on with its next instruction.
void ExpectOptions(int number, const std::vector<ExpectedOption>& expected) {
  ASSERT_EQ(InstructionRowOf(number).option_count, static_cast<std::int64_t>(expected.size()));
  for (std::size_t j = 0; j < expected.size(); ++j) {
    const ExpectedOption& e = expected[j];
    const std::int64_t* d = OptionDescriptorOf(number, static_cast<int>(j));
    EXPECT_STREQ(OptionKey(d), e.key) << number << " option " << j;
    std::string choices;
    // Choices are stored as keyword ids. Each id is turned into its keyword and joined like the
    // expected text, so one comparison covers both their order and their number.
    for (std::int64_t k = 0; k < OptionChoiceCount(d); ++k) {
      if (k > 0) choices += ' ';
      choices += OptionKeyword(d[kOptionChoiceSlot + k]);
    }
    EXPECT_EQ(choices, e.choices) << e.key;
    if (e.choices[0] != '\0') {
      // The type slot of an option with choices holds their negated count, so the expected type
      // field is passed over: DEL of instruction 30, with NON TAB COM SEM, must have type -4.
      EXPECT_EQ(d[kOptionTypeSlot], -OptionChoiceCount(d)) << e.key;
    } else {
      EXPECT_EQ(d[kOptionTypeSlot], e.type) << e.key;
    }
    if (d[kOptionTypeSlot] == 2) {
      // A real default lies in the integer slot as its bit pattern and has to be reinterpreted; a
      // numeric conversion would yield a huge number in place of a value such as 0.3.
      EXPECT_EQ(std::bit_cast<double>(d[kOptionDefaultSlot]), e.default_value) << e.key;
    } else {
      EXPECT_EQ(d[kOptionDefaultSlot], static_cast<std::int64_t>(e.default_value)) << e.key;
    }
  }
}

TEST(InstructionTableTest, DescribedRowsInFull) {
  ExpectOptions(30, {{"STO", 413, 0, ""}, {"UNI", 414, 0, ""}, {"HOL", 0, 0, ""},
                     {"DEL", 0, 1, "NON TAB COM SEM"}, {"WID", 1, 0, ""}});
  ExpectOptions(66, {{"APP", 0, 0, ""}, {"BIN", 0, 0, ""}, {"WIN", 0, 0, ""}, {"IMM", 0, 0, ""},
                     {"STA", 48, 0, ""}, {"WRI", 0, 0, ""}, {"FOR", 432, 0, ""}});
  ExpectOptions(46, {{"A", 0, 0, ""},    {"Q", 0, 0, ""},    {"M", 0, 0, ""},    {"D", 0, 0, ""},
                     {"W", 0, 0, ""},    {"7", 0, 0, ""},    {"B", 0, 0, ""},    {"I", 0, 0, ""},
                     {"DPP", 1, 0, ""},  {"YPP", 1, 0, ""},  {"PPY", 1, 0, ""},  {"PPW", 1, 0, ""},
                     {"PPD", 1, 0, ""},  {"PAN", 1, 0, ""},  {"JUL", 46, 0, ""}, {"REC", 22, 0, ""},
                     {"SAV", 427, 0, ""}});
  // The default of an option with choices is a choice number counted from 1: ORG defaults to 2,
  // which is VAR, and COM to 1, which is AVE.
  ExpectOptions(79, {{"ORG", 0, 2, "OBS VAR COL ROW MUL"}, {"UNI", 414, 0, ""}, {"FOR", 432, 0, ""},
                     {"COM", 0, 1, "AVE GEO SUM MAX MIN FIR LAS"}, {"SEL", 1, 0, ""},
                     {"LAB", 0, 1, ""}, {"MIS", 2, 0.0, ""}, {"VER", 0, 0, ""},
                     {"BLA", 0, 1, "ZER MIS"}, {"CAL", 22, 0, ""}, {"SQL", 5, 0, ""},
                     {"SHE", 5, 0, ""}, {"QUE", 414, 0, ""}, {"DAT", 5, 0, ""}, {"SKI", 1, 0, ""},
                     {"TOP", 1, 0, ""}, {"LEF", 1, 0, ""}, {"BOT", 1, 0, ""}, {"RIG", 1, 0, ""},
                     {"SER", 5, 0, ""}, {"LIK", 5, 0, ""}, {"REV", 0, 0, ""}, {"JUL", 49, 0, ""},
                     {"IND", 5, 0, ""}});
  struct Params { int number; std::vector<std::int64_t> ids; };
  const Params params[] = {{30, {412}}, {66, {414, 432}}, {46, {426, 426, 426, 426}},
                           {79, {44, 421, 434, 432}}};
  for (const Params& p : params) {
    const auto got = ParameterDescriptorsOf(p.number);
    EXPECT_EQ(std::vector<std::int64_t>(got.begin(), got.end()), p.ids) << p.number;
  }
}

// Single options of other instructions, with the types and defaults their handlers use.
TEST(InstructionTableTest, SampleOfOptionDescriptors) {
  // Ten choices but a default of 0: since choices are numbered from 1, this default matches none
  // of them.
  const ExpectedOption lwindow = {"LWI", 0, 0, "NEW BAR DAM PAR QUA FLA PAN WHI HC1 HC2"};
  struct Case { int number; int position; ExpectedOption option; };
  const Case cases[] = {
      {139, 3, {"PRI", 0, 1, ""}},      {139, 16, lwindow},
      {139, 15, {"LAG", 2, 0.0, ""}},   {139, 5, {"SMP", 46, 0, ""}},
      {139, 31, {"FOR", 0, 0, "F CHI"}}, {139, 9, {"DEF", 53, 0, ""}},
      {160, 10, {"ITE", 1, 100, ""}},   {160, 13, {"SUB", 1, 30, ""}},
      {157, 2, {"ALP", 2, 0.3, ""}},    {121, 3, {"TUN", 2, 3.5, ""}},
      {43, 4, {"MET", 0, 1, "SIM GEN BFG ANN GA CG EVA GRI"}},
  };
  for (const Case& c : cases) {
    const std::int64_t* d = OptionDescriptorOf(c.number, c.position);
    const ExpectedOption& e = c.option;
    EXPECT_STREQ(OptionKey(d), e.key) << c.number;
    std::string choices;
    for (std::int64_t k = 0; k < OptionChoiceCount(d); ++k) {
      if (k > 0) choices += ' ';
      choices += OptionKeyword(d[kOptionChoiceSlot + k]);
    }
    EXPECT_EQ(choices, e.choices) << e.key;
    // The type is compared just for options without choices. In rows with choices, such as MET,
    // the expected 0 is a filler and the joined keywords carry the check.
    if (e.choices[0] == '\0') {
      EXPECT_EQ(d[kOptionTypeSlot], e.type) << e.key;
    }
    if (d[kOptionTypeSlot] == 2) {
      EXPECT_EQ(std::bit_cast<double>(d[kOptionDefaultSlot]), e.default_value) << e.key;
    } else {
      EXPECT_EQ(d[kOptionDefaultSlot], static_cast<std::int64_t>(e.default_value)) << e.key;
    }
  }
}

// Parameter type ids of a sample of rows: new series and equations by address ({16, 1, t}),
// existing ones by value, the entry range, the "=" mark, formulas, target items, lists.
TEST(InstructionTableTest, SampleOfParameterDescriptors) {
  struct Params { int number; std::vector<std::int64_t> ids; };
  const Params params[] = {
      {32, {49, 44, 41, 46}},  {33, {50, 44, 41, 415}}, {34, {416, 44, 41, 412}},
      {44, {44, 421, 46, 47}}, {49, {44}},              {109, {45, 44}},
      {74, {429, 77}},         {69, {432}},
      {57, {412}},             {29, {412}},             {127, {53, 49, 392, 392}},
      {128, {54, 15, 392, 392}}, {35, {417, 412}},        {36, {420, 421, 424, 49}},
      {139, {45, 44, 49, 49}}, {137, {44}},             {131, {429, 51}},
      {24, {412}},             {40, {412}},             {45, {60, 60, 60}},
  };
  for (const Params& p : params) {
    const auto got = ParameterDescriptorsOf(p.number);
    EXPECT_EQ(std::vector<std::int64_t>(got.begin(), got.end()), p.ids) << p.number;
  }
}

// The option types that the equation, associate and formula handlers read.
TEST(InstructionTableTest, EquationAssociateAndFormulaOptions) {
  // CON has type 0 and no choices, yet its default is 2, so options of this type are not limited
  // to the values 0 and 1.
  ExpectOptions(127, {{"CON", 0, 2, ""}, {"AR", 392, 0, ""}, {"MA", 392, 0, ""}, {"IDE", 0, 0, ""},
                      {"REG", 0, 0, ""}, {"ENT", 1, 0, ""}, {"LAS", 0, 0, ""}, {"FRM", 440, 0, ""},
                      {"COE", 15, 0, ""}, {"VAR", 2, 0.0, ""}, {"EMP", 0, 0, ""}});
  ExpectOptions(128, {{"PER", 0, 0, ""}, {"COE", 0, 1, ""}, {"FRM", 440, 0, ""}, {"VAR", 2, 0.0, ""},
                      {"RES", 24, 0, ""}, {"FOR", 432, 0, ""}, {"UNI", 414, 0, ""}, {"FRE", 0, 0, ""},
                      {"BIN", 0, 0, ""}});
  ExpectOptions(35, {{"EQU", 6, 0, ""}, {"LAS", 0, 0, ""}, {"IDE", 0, 0, ""}, {"ADD", 0, 0, ""},
                     {"PAR", 8, 0, ""}, {"NAM", 5, 0, ""}, {"VEC", 15, 0, ""}, {"VAR", 2, 0.0, ""},
                     {"RES", 24, 0, ""}, {"FIX", 0, 0, ""}, {"REG", 0, 0, ""}, {"COE", 15, 0, ""}});
}

// Option types as the instructions' own descriptions give them, for rows whose table once
// differed (formula limits, targets, three-valued and plain switches).
TEST(InstructionTableTest, OptionTypesFollowTheInstructions) {
  // Options are looked up by key, not by position, so these rows stay valid when options move
  // within an instruction's list.
  const struct {
    int number;
    const char* key;
    std::int64_t type;
  } cases[] = {
      {164, "UPP", 46}, {164, "LOW", 46}, {164, "INT", 0}, {164, "SIG", 2}, {164, "GRE", 49},
      {165, "GRE", 49}, {165, "CUT", 419}, {165, "MOD", 24}, {165, "IND", 24}, {165, "COE", 428},
      {215, "SAV", 442}, {69, "STA", 48},
      // graphs: scale ends, log bases, picture masks and sizes are REAL or STRING values
      {223, "VMI", 2}, {223, "HMI", 2}, {223, "VLO", 2}, {223, "VPI", 5}, {223, "SUB", 5},
      {223, "VLA", 5}, {223, "WID", 2}, {223, "Y", 16}, {223, "FUN", 83},
      {225, "HMA", 2}, {225, "VMI", 2}, {225, "VLO", 2}, {225, "WID", 2},
      {219, "SUB", 5}, {219, "WID", 2}, {220, "SML", 21}, {220, "LML", 21}, {220, "WID", 2},
      {61, "BUT", 20}, {61, "STA", 48}, {61, "DEF", 1},
      // targets the instructions write, matrices given by option, an integer expression
      {156, "DER", 439}, {159, "DER", 439}, {174, "CMO", 441}, {174, "DUM", 428}, {174, "RES", 439},
      // a list of integers, accepted and ignored
      {174, "LAG", 22},
      {212, "RES", 458}, {213, "FOR", 464}, {214, "FRO", 1}, {222, "SER", 200},
      {230, "A", 16}, {230, "B", 15}, {230, "C", 15}, {230, "Q", 17},
      // one real or an array of reals, sorted out by the handler
      {111, "FRA", 34},
  };
  // Switches whose instruction has them on unless switched off.
  const struct {
    int number;
    const char* key;
  } on_by_default[] = {{174, "FTE"}, {174, "PRI"}};
  for (const auto& c : on_by_default) {
    const InstructionRow& row = InstructionRowOf(c.number);
    // FindOption gives a position counted from 0, or a negative number when the key is missing.
    // The check that follows must come before the position is used, or a missing key would index
    // in front of the row's descriptors.
    const std::int64_t j = FindOption(c.key, row.option_count, FirstOptionDescriptor(c.number));
    ASSERT_GE(j, 0) << c.number << " " << c.key;
    EXPECT_EQ(OptionDescriptorOf(c.number, static_cast<int>(j))[kOptionTypeSlot], 0) << c.number << " " << c.key;
    EXPECT_NE(OptionDescriptorOf(c.number, static_cast<int>(j))[kOptionDefaultSlot], 0) << c.number << " " << c.key;
  }
  for (const auto& c : cases) {
    const InstructionRow& row = InstructionRowOf(c.number);
    const std::int64_t j = FindOption(c.key, row.option_count, FirstOptionDescriptor(c.number));
    ASSERT_GE(j, 0) << c.number << " " << c.key;
    EXPECT_EQ(OptionDescriptorOf(c.number, static_cast<int>(j))[kOptionTypeSlot], c.type) << c.number << " " << c.key;
  }
}

TEST(InstructionTableTest, AliasRows) {
  struct Row { const char* typed; const char* replacement; const char* text; };
  const Row rows[kInstructionAliasCount] = {
      {"EVA", "COM", " [REA]"}, {"IEV", "COM", " [INT]"}, {"CEV", "COM", " [COM]"},
      {"MAT", "COM", nullptr},  {"MEV", "COM", " [REA]"}, {"@ ", "EXE", " "},
      {"{ ", "BEG", " ;"},      {"} ", "END", " ;"},      {"? ", "DIS", " "},
      {"GOT", "BRA", nullptr},  {"MVF", "MVS", nullptr},  {"DOS", "OS", nullptr},
      {"DAV", "RAT", nullptr}};
  for (int i = 0; i < kInstructionAliasCount; ++i) {
    const InstructionAlias& a = kInstructionAliasTable[i];
    EXPECT_STREQ(a.typed, rows[i].typed) << i;
    EXPECT_STREQ(a.replacement, rows[i].replacement) << i;
    if (rows[i].text == nullptr) {
      EXPECT_EQ(a.pushed_back, nullptr) << i;
    } else {
      EXPECT_STREQ(a.pushed_back, rows[i].text) << i;
    }
    // A replacement has to be found directly in the instruction table, so one substitution is
    // enough and aliases do not chain. The typed form must give 0, not found, since an instruction
    // with that key would compete with the alias.
    EXPECT_GT(FindInstructionNumber(a.replacement), 0) << a.replacement;
    EXPECT_EQ(FindInstructionNumber(a.typed) == 0, true) << a.typed;
  }
  // Every option synonym names an option of its instruction, and its typed key none.
  struct OptionRow { int instruction; const char* key; const char* typed; const char* replacement; };
  const OptionRow option_rows[kOptionAliasCount] = {
      {101, "ACC", "SCA", "STA"}, {145, "AR1", "DIF", "HET"}, {186, "CAC", "SCA", "STA"},
      {46, "CAL", "WEE", "W"},    {46, "CAL", "DAI", "D"},    {46, "CAL", "SEV", "7"},
      {46, "CAL", "BIW", "B"},    {46, "CAL", "IRR", "I"},    {46, "CAL", "DAY", "DPP"},
      {46, "CAL", "ENT", "PPW"},  {46, "CAL", "PER", "PPD"},  {46, "CAL", "YEA", "YPP"},
      {118, "COR", "COR", "RES"}, {119, "CRO", "COR", "RES"}, {120, "DIF", "DIF", "D"},
      {120, "DIF", "FRA", "D"},   {127, "EQU", "MOR", "REG"}, {215, "ERR", "DEC", "FAC"},
      {174, "EST", "OUT", "CVO"}, {178, "EXC", "WHO", "ALL"}, {121, "FIL", "SPA", "WID"},
      {154, "GAR", "STA", "DVE"}, {36, "GRO", "VCV", "CV"},   {217, "HIS", "DEC", "FAC"},
      {214, "IMP", "DEC", "FAC"}, {214, "IMP", "STA", "FRO"}, {171, "KFS", "VEC", "V"},
      {138, "MCO", "GRO", "CLU"}, {111, "MVS", "SPA", "WID"}, {160, "NLS", "ISI", "CV"},
      {160, "NLS", "OUT", "CVO"}, {160, "NLS", "SWM", "SW"},  {136, "SMO", "OUT", "CVO"},
      {44, "SST", "QUA", "FRA"},  {150, "SUR", "EPS", "CVC"}, {150, "SUR", "OUT", "CVO"},
      {150, "SUR", "ISI", "CV"},  {143, "SWE", "OUT", "CVO"}, {216, "SIM", "DEC", "FAC"},
      {179, "TES", "WHO", "ALL"}, {117, "DUM", "DAV", "RAT"}};
  for (int i = 0; i < kOptionAliasCount; ++i) {
    const OptionAlias& a = kOptionAliasTable[i];
    const OptionRow& r = option_rows[i];
    EXPECT_EQ(a.instruction, r.instruction) << i;
    EXPECT_STREQ(InstructionRowOf(a.instruction).key, r.key) << i;
    EXPECT_STREQ(a.typed, r.typed) << i;
    EXPECT_STREQ(a.replacement, r.replacement) << i;
    const InstructionRow& row = InstructionRowOf(a.instruction);
    const std::int64_t* first = FirstOptionDescriptor(a.instruction);
    // GARCH has an option STA of its own, so its synonym STA for DVE never applies.
    if (a.instruction == 154) continue;
    EXPECT_GE(FindOption(a.replacement, row.option_count, first), 0) << r.key << " " << r.replacement;
    EXPECT_LT(FindOption(a.typed, row.option_count, first), 0) << r.key << " " << r.typed;
  }
}

// Defaults live in two tables with the same layout, a working table that can be changed and an
// image that keeps the original values. Loading must follow the working table, and a reset must
// bring the original value back.
TEST(InstructionTableTest, WorkingDefaultsAreRestoredFromTheImage) {
  // Option 3 is DEL, whose default 1 selects NON; the 2 written below selects TAB. The pointer
  // leads into the working table itself, so the change lasts until the reset.
  std::int64_t* del = OptionDescriptorOf(30, 3);
  EXPECT_EQ(del[kOptionDefaultSlot], 1);
  del[kOptionDefaultSlot] = 2;
  // The distance from the start of the working table serves as an index into the image, which
  // works because both have the same slots.
  EXPECT_EQ(OptionDescriptorImage()[static_cast<std::size_t>(del - OptionDescriptorTable().data()) + 2], 1);
  OptionBlock block{};
  LoadOptionDefaults(block.records, 5, FirstOptionDescriptor(30));
  EXPECT_EQ(block.records[3].value, 2);
  ResetOptionDescriptorTable();
  // Records are filled at the moment of loading. The reset acts on the table and not on this
  // block, so a second load is needed to see the 1.
  LoadOptionDefaults(block.records, 5, FirstOptionDescriptor(30));
  EXPECT_EQ(block.records[3].value, 1);
  // A value taken from the table carries no type and is not marked as given, which sets it apart
  // from one written in the statement.
  EXPECT_EQ(block.records[3].type_id, 0);
  EXPECT_EQ(block.records[3].given, 0);
}

}  // namespace
}  // namespace quob::interp
