// A text file read from its start is cut a block of lines at a time on several threads: the
// grid, the series and the unit's end state are those that reading character by character
// gives, whatever the size of the blocks.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "datafiles/format_codes.h"
#include "datafiles/free_format.h"
#include "datafiles/labeled_text.h"
#include "datafiles/reader_factory.h"
#include "datafiles/row_block_cutter.h"
#include "platform/testing/named_pipe.h"
#include "reader_test_support.h"
#include "runtime/units/file_device.h"

namespace quob::datafiles {
namespace {

using testing::BytesUnit;
using testing::RecordingTarget;

// Every cell of the reader's grid as CellAt gives it: kind, value bits and text.
using Cells = std::vector<std::tuple<std::int64_t, std::int64_t, int, std::uint64_t, std::string>>;

struct Result {
  Cells cells;
  std::map<std::string, std::map<std::int64_t, std::uint64_t>> values;  //!< bits: missing equals missing
  std::vector<std::string> order;
  std::vector<std::string> imported;
};

Result Collect(EBaseRead& reader, RecordingTarget& target) {
  Result r;
  auto& table = dynamic_cast<ETableRead&>(reader);
  std::int64_t rows = 0, columns = 0;
  table.GridSize(rows, columns);
  for (std::int64_t i = 0; i < rows; ++i) {
    for (std::int64_t j = 0; j < columns; ++j) {
      const int kind = table.CellAt(i, j);
      r.cells.emplace_back(i, j, kind, std::bit_cast<std::uint64_t>(table.current_value), SharedText().text);
    }
  }
  for (const auto& [name, entries] : target.values) {
    for (const auto& [n, v] : entries) r.values[name][n] = std::bit_cast<std::uint64_t>(v);
  }
  r.order = target.order;
  r.imported = target.imported;
  return r;
}

// Fields and separators that exercise the cutting rules: numbers, quotes holding separators,
// blanks around separators, missing codes, a Fortran exponent, a no-break space, a NUL, a
// cell over 255 characters and the three line ends.
std::string RandomText(std::mt19937& rng, int lines) {
  static const std::vector<std::string> fields = {
      "1",   "-2.5", "3e4",      "+7",      ".5",     "1D2",  "NA",   ".",    "\"q,u ote\"", "'a b'",
      "^x^", "abc",  "2000:1",   "1999-12", " ",      "  ",   "\t",   ",",    ",",          ",",
      " ,",  ", ",   "\xA0",     "\"open",  "1 2",    "9e",   "0",    "-0",   "2147483648", std::string(1, '\0'),
      std::string(300, '7'),     std::string(260, 'w'), "'",    "\"\"", "12.25 ", " 4",
  };
  static const std::vector<std::string> ends = {"\n", "\n", "\n", "\r\n", "\r", "\n\n"};
  std::string text = "Date,\"A\",B 'C'\tD\n";
  for (int i = 0; i < lines; ++i) {
    const int n = static_cast<int>(rng() % 12);
    for (int k = 0; k < n; ++k) text += fields[rng() % fields.size()];
    text += ends[rng() % ends.size()];
  }
  if (rng() % 2 == 0) text += "5,6";  // a last line without line end
  return text;
}

class TextBlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() / ("quob-text-blocks-" + std::to_string(std::random_device{}()));
  }
  void TearDown() override {
    std::filesystem::remove(path_);
    TextDataUnitSource::SetBlockSize(std::size_t{1} << 18);
  }

  // A read through a unit over bytes in memory: character by character.
  Result ByCharacters(const std::string& text, int code) {
    BytesUnit unit(text);
    std::unique_ptr<EBaseRead> reader(CreateDataReader(code));
    reader->SetUnit(&unit.unit);
    RecordingTarget target;
    reader->ReadAll(target);
    return Collect(*reader, target);
  }
  // A read of the same bytes from a file: a block of lines at a time.
  Result ByBlocks(const std::string& text, int code, runtime::UNIT& unit) {
    RecordingTarget target;
    return ByBlocks(text, code, unit, target);
  }
  Result ByBlocks(const std::string& text, int code, runtime::UNIT& unit, RecordingTarget& target) {
    {
      std::ofstream out(path_, std::ios::binary);
      out << text;
    }
    auto* device = new runtime::FILEDEVICE;
    unit.SetDevice(device);
    EXPECT_EQ(device->Open("T", path_.c_str(), 0, 0), 2);
    std::unique_ptr<EBaseRead> reader(CreateDataReader(code));
    reader->SetUnit(&unit);
    reader->ReadAll(target);
    return Collect(*reader, target);
  }

  std::filesystem::path path_;
};

TEST_F(TextBlocksTest, BlocksOfEverySizeGiveWhatCharactersGive) {
  std::mt19937 rng(25);
  const int formats[] = {121, 122, 123};  // blank, comma and tab separated
  const std::size_t sizes[] = {1, 3, 61, std::size_t{1} << 18};
  for (int round = 0; round < 8; ++round) {
    const std::string text = RandomText(rng, 40);
    for (const int code : formats) {
      const Result want = ByCharacters(text, code);
      for (const std::size_t size : sizes) {
        SCOPED_TRACE(::testing::Message() << "round " << round << ", format " << code << ", block " << size);
        TextDataUnitSource::SetBlockSize(size);
        runtime::UNIT unit("DATA");
        const Result got = ByBlocks(text, code, unit);
        EXPECT_EQ(got.cells, want.cells);
        EXPECT_EQ(got.values, want.values);
        EXPECT_EQ(got.order, want.order);
        EXPECT_EQ(got.imported, want.imported);
      }
    }
  }
}

// Fields of 1 to 40 characters ended by each byte that can stop one (a comma, a blank, a tab,
// a NUL inside, the line's end), so that the stop falls at every place of the sixteen bytes
// the cutter looks at together: by blocks as character by character, in every format.
TEST_F(TextBlocksTest, LongFieldsStopWhereCharactersStop) {
  const char stops[] = {',', ' ', '\t', '\0', '\n'};
  std::string text = "A,B\n";
  for (int length = 1; length <= 40; ++length) {
    for (const char stop : stops) {
      const std::string field = std::string(static_cast<std::size_t>(length - 1), '3') + (length % 3 == 0 ? "x" : "5");
      text += field;
      text += stop;
      text += "1.25,\"q,\t" + field + "\",-7\n";
    }
  }
  for (const int code : {121, 122, 123}) {
    SCOPED_TRACE(::testing::Message() << "format " << code);
    const Result want = ByCharacters(text, code);
    runtime::UNIT unit("DATA");
    const Result got = ByBlocks(text, code, unit);
    EXPECT_EQ(got.cells, want.cells);
    EXPECT_EQ(got.values, want.values);
    EXPECT_EQ(got.order, want.order);
  }
}

// Free format, a row per line and rows of a given width that pass over the rest of their
// last line, gives by blocks what it gives character by character.
TEST_F(TextBlocksTest, FreeFormatBlocksGiveWhatCharactersGive) {
  std::mt19937 rng(26);
  const std::size_t sizes[] = {1, 3, 61, std::size_t{1} << 18};
  for (int round = 0; round < 8; ++round) {
    const std::string text = RandomText(rng, 40);
    for (const std::int64_t width : {-1, 1, 3}) {
      auto read = [&](RecordingTarget& target) {
        target.wanted = width;
        if (width > 0) target.requested.assign(static_cast<std::size_t>(width), "S");
        for (std::int64_t k = 0; k < width; ++k) target.requested[static_cast<std::size_t>(k)] += std::to_string(k);
      };
      RecordingTarget by_characters;
      read(by_characters);
      BytesUnit bytes(text);
      std::unique_ptr<EBaseRead> reader(CreateDataReader(kFormatFree));
      reader->SetUnit(&bytes.unit);
      reader->ReadAll(by_characters);
      const Result want = Collect(*reader, by_characters);
      for (const std::size_t size : sizes) {
        SCOPED_TRACE(::testing::Message() << "round " << round << ", width " << width << ", block " << size);
        TextDataUnitSource::SetBlockSize(size);
        runtime::UNIT unit("DATA");
        RecordingTarget by_blocks;
        read(by_blocks);
        const Result got = ByBlocks(text, kFormatFree, unit, by_blocks);
        EXPECT_EQ(got.cells, want.cells);
        EXPECT_EQ(got.values, want.values);
        EXPECT_EQ(got.order, want.order);
      }
    }
  }
}

// Free format read field by field, as a read that is not cut at once goes.
class CellByCellFree : public DataFree {
 public:
  bool ReadCellsAtOnce(CellGrid&) override { return false; }
};

// Where a read left its unit: the line counters and what a reader after it reads.
struct UnitState {
  std::int64_t line = 0, position = 0;
  bool at_end = false, at_line_start = false;
  std::string rest;
  bool operator==(const UnitState&) const = default;
};

// Free format with a given number of rows (a row per line, or rows of a given width) stops
// within the file: by blocks of every size it gives the cells, the series and the unit's
// state (line counters, and the rest of the file as a reader after it reads it) that reading
// field by field gives.
TEST_F(TextBlocksTest, FreeFormatWithACountStopsWhereFieldByFieldStops) {
  std::mt19937 rng(27);
  std::vector<std::string> texts = {"1 2\r\n3 4\r\n5 6\r\n", "1 2\r3 4\r5 6\r", "1 2\n3 4\n5 6", "\n\n1\n\n2 3 4\n5\n",
                                    "1,2,3\r\n\r\n4 , 5\t6\r7\r\n8", ""};
  for (int round = 0; round < 6; ++round) texts.push_back(RandomText(rng, 30));
  const std::size_t sizes[] = {1, 2, 3, 5, 61, std::size_t{1} << 18};
  auto read = [&](const std::string& text, EBaseRead* reader, std::int64_t width, std::int64_t count, Result& result) {
    {
      std::ofstream out(path_, std::ios::binary);
      out << text;
    }
    runtime::UNIT unit("DATA");
    auto* device = new runtime::FILEDEVICE;
    unit.SetDevice(device);
    EXPECT_EQ(device->Open("T", path_.c_str(), 0, 0), 2);
    RecordingTarget target;
    target.entries = count;
    target.wanted = width;
    for (std::int64_t k = 0; k < width; ++k) target.requested.push_back("S" + std::to_string(k));
    {
      std::unique_ptr<EBaseRead> owner(reader);
      reader->SetUnit(&unit);
      reader->ReadAll(target);
      result = Collect(*reader, target);
    }
    UnitState state{unit.line, unit.position, unit.at_end, unit.at_line_start, {}};
    TextDataUnitSource after;  // reads on from where the unit was left, as READ does
    after.SetUnit(&unit);
    for (int c = after.ReadChar(); c != runtime::kEndOfInput; c = after.ReadChar()) state.rest += static_cast<char>(c);
    return state;
  };
  for (std::size_t t = 0; t < texts.size(); ++t) {
    for (const std::int64_t width : {-1, 1, 2, 3}) {
      for (const std::int64_t count : {1, 2, 3, 7, 1000}) {
        TextDataUnitSource::SetBlockSize(std::size_t{1} << 18);
        Result want;
        const UnitState want_state = read(texts[t], new CellByCellFree, width, count, want);
        for (const std::size_t size : sizes) {
          SCOPED_TRACE(::testing::Message() << "text " << t << ", width " << width << ", count " << count << ", block " << size);
          TextDataUnitSource::SetBlockSize(size);
          Result got;
          const UnitState got_state = read(texts[t], CreateDataReader(kFormatFree), width, count, got);
          EXPECT_EQ(got.cells, want.cells);
          EXPECT_EQ(got.values, want.values);
          EXPECT_EQ(got.order, want.order);
          EXPECT_EQ(got_state, want_state) << "line " << got_state.line << " / " << want_state.line << ", position "
                                           << got_state.position << " / " << want_state.position << ", rest "
                                           << ::testing::PrintToString(got_state.rest) << " / "
                                           << ::testing::PrintToString(want_state.rest);
        }
      }
    }
  }
}

// A pipe cannot be set back: what a reader read ahead and did not use is read first by whoever
// reads the unit on (as READ does), exactly as from a file of the same text. The readers that
// read ahead: free format stopping within the text after a given number of rows, and read to
// its end; delimited text looked at, rewound and read to its end in rounds of blocks. The
// pipe is filled in pieces, so that reads of it come short.
TEST_F(TextBlocksTest, APipeReadsAsAFileOfTheSameText) {
  testing_support::NamedPipe pipe;
  ASSERT_TRUE(pipe.Made());
  std::string big = "a,b\n";  // more than a block and than the pipe holds
  for (int i = 0; i < 30000; ++i) big += std::to_string(i) + "," + std::to_string(2 * i) + (i % 3 == 0 ? "\r\n" : "\n");
  struct Case {
    int code;
    std::int64_t width, count;
    std::string text;
  };
  const Case cases[] = {
      {kFormatFree, -1, 2, "1 2\r\n3 4 5\n6\n\n7,8\r9\n10"}, {kFormatFree, 2, 3, "1 2 3\n4\n5 6\n7 8 9\r\n10\n"},
      {kFormatFree, 1, 1, "1 2\r3\r"},                     {kFormatFree, 2, 2, ""},
      {kFormatFree, -1, -1, "1 2\n3\n\n4"},                {kFormatFree, 2, 10000, big},
      {kFormatFree, 2, -1, big},                            {122, -1, -1, "a,b\n1,2\r\n3,4\n"},
      {121, -1, -1, "a b\n1 2\n3 4"},                      {123, -1, -1, "a\tb\n1\t2\n"},
      {122, -1, -1, big},
  };
  auto read = [&](const Case& c, bool from_pipe, Result& result) {
    if (from_pipe) {
      pipe.Fill(c.text);
    } else {
      std::ofstream out(path_, std::ios::binary);
      out << c.text;
    }
    runtime::UNIT unit("DATA");
    auto* device = new runtime::FILEDEVICE;
    unit.SetDevice(device);
    EXPECT_EQ(device->Open("T", from_pipe ? pipe.Path().c_str() : path_.c_str(), 0, 0), 2);
    EXPECT_EQ(device->Seekable(), !from_pipe);
    RecordingTarget target;
    target.entries = c.count;
    target.wanted = c.width;
    for (std::int64_t k = 0; k < c.width; ++k) target.requested.push_back("S" + std::to_string(k));
    {
      std::unique_ptr<EBaseRead> reader(CreateDataReader(c.code));
      reader->SetUnit(&unit);
      reader->ReadAll(target);
      result = Collect(*reader, target);
    }
    // The position of a pipe is not known; the line counters and the rest are.
    UnitState state{unit.line, 0, unit.at_end, unit.at_line_start, {}};
    TextDataUnitSource after;
    after.SetUnit(&unit);
    for (int c2 = after.ReadChar(); c2 != runtime::kEndOfInput; c2 = after.ReadChar()) state.rest += static_cast<char>(c2);
    unit.Close();
    pipe.Finish();
    return state;
  };
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    for (const std::size_t size : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 18}) {
      SCOPED_TRACE(::testing::Message() << "case " << n << ", block " << size);
      TextDataUnitSource::SetBlockSize(size);
      Result want, got;
      const UnitState want_state = read(cases[n], false, want);
      const UnitState got_state = read(cases[n], true, got);
      EXPECT_FALSE(want.cells.empty() && !cases[n].text.empty());
      EXPECT_EQ(got.cells, want.cells);
      EXPECT_EQ(got.values, want.values);
      EXPECT_EQ(got.order, want.order);
      EXPECT_EQ(got_state, want_state) << "line " << got_state.line << " / " << want_state.line << ", rest "
                                       << ::testing::PrintToString(got_state.rest.substr(0, 80)) << " / "
                                       << ::testing::PrintToString(want_state.rest.substr(0, 80));
    }
  }
}

// Slices split at line ends, cut one by one, give the cells of the whole.
TEST_F(TextBlocksTest, SlicesSplitAtLineEndsGiveTheCellsOfTheWhole) {
  std::mt19937 rng(4);
  const DelimiterRules rules = RulesOfVariant(kVariantComma);
  for (int round = 0; round < 20; ++round) {
    const std::string text = RandomText(rng, 30);
    BlockLines whole;
    CutBlockLines(text.data(), text.size(), true, rules, whole);
    for (std::size_t slices = 1; slices <= 7; ++slices) {
      std::vector<std::size_t> ends;
      SplitAtLineEnds(text.data(), text.size(), slices, ends);
      ASSERT_FALSE(ends.empty());
      EXPECT_EQ(ends.back(), text.size());
      std::vector<std::tuple<std::uint32_t, std::size_t, std::string>> got, want;
      // Each cell's line and column, from the first cells of the lines, and its text.
      auto cells_of = [](const BlockLines& block, std::uint32_t first_line, auto& into) {
        ASSERT_EQ(block.line_cells.size(), std::size_t{block.lines} + 1);
        ASSERT_EQ(block.line_cells.back(), block.cells.size());
        ASSERT_EQ(block.plain.size(), std::size_t{block.lines});
        for (std::uint32_t line = 0; line < block.lines; ++line) {
          bool plain = block.line_cells[line + 1] > block.line_cells[line];  // cells, all plain numbers
          for (std::size_t c = block.line_cells[line]; c < block.line_cells[line + 1]; ++c) {
            into.emplace_back(first_line + line, c - block.line_cells[line],
                              std::string(block.Text(block.cells[c]), block.cells[c].length));
            plain = plain && (block.cells[c].kind == kCellInteger || block.cells[c].kind == kCellReal);
          }
          EXPECT_EQ(block.plain[line], plain ? 1 : 0) << line;
        }
      };
      cells_of(whole, 0, want);
      std::uint32_t lines = 0;
      std::int64_t line_ends = 0;
      for (std::size_t k = 0; k < ends.size(); ++k) {
        const std::size_t begin = k == 0 ? 0 : ends[k - 1];
        ASSERT_LT(begin, ends[k]);
        if (k + 1 < ends.size()) {  // a slice ends just after a line end, never inside a CR LF
          EXPECT_TRUE(text[ends[k] - 1] == '\n' || (text[ends[k] - 1] == '\r' && text[ends[k]] != '\n'));
        }
        BlockLines slice;
        CutBlockLines(text.data() + begin, ends[k] - begin, k + 1 == ends.size(), rules, slice);
        cells_of(slice, lines, got);
        lines += slice.lines;
        line_ends += slice.line_ends;
      }
      EXPECT_EQ(got, want) << slices;
      EXPECT_EQ(lines, whole.lines);
      EXPECT_EQ(line_ends, whole.line_ends);
    }
  }
}

TEST(WholeLinesEndTest, ACrAtTheEndWaitsForWhatFollows) {
  struct Case {
    const char* bytes;
    bool final;
    std::size_t end;
  };
  const Case cases[] = {{"a\nb", false, 2}, {"a\r", false, 0}, {"a\r", true, 2},     {"a\r\n", false, 3},
                        {"abc", false, 0}, {"a\rb\r", false, 2}, {"\n\n", false, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(WholeLinesEnd(c.bytes, std::strlen(c.bytes), c.final), c.end) << ::testing::PrintToString(c.bytes);
  }
}

// The unit ends where reading every character through the token source leaves it.
TEST_F(TextBlocksTest, TheUnitEndsAsCharacterReadingLeavesIt) {
  const std::string cases[] = {"a,b\n1,2\n", "a,b\r\n1,2\r\n", "a,b\r1,2\r", "a,b\n1,2", "", "a\n\n\n",
                               "a,b\n1,2\r\n3,4"};
  for (const std::string& text : cases) {
    SCOPED_TRACE(::testing::PrintToString(text));
    TextDataUnitSource::SetBlockSize(2);
    runtime::UNIT blocks("DATA");
    ByBlocks(text, 122, blocks);
    runtime::UNIT characters("DATA");
    auto* device = new runtime::FILEDEVICE;
    characters.SetDevice(device);
    ASSERT_EQ(device->Open("T", path_.c_str(), 0, 0), 2);
    TextDataUnitSource source;
    source.SetUnit(&characters);
    source.Rewind();
    while (source.ReadChar() != runtime::kEndOfInput) {
    }
    EXPECT_EQ(blocks.line, characters.line);
    EXPECT_EQ(blocks.position, characters.position);
    EXPECT_EQ(blocks.at_end, characters.at_end);
    EXPECT_EQ(blocks.at_line_start, characters.at_line_start);
  }
}

}  // namespace
}  // namespace quob::datafiles
