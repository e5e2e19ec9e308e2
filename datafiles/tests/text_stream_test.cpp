// A file unit read by the text token source gives the characters, line counts and end state
// that the unit's own character source gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "datafiles/text_data_source.h"
#include "runtime/units/file_device.h"
#include "runtime/units/unit.h"
#include "runtime/units/unit_source.h"

namespace quob::datafiles {
namespace {

struct Reading {
  std::vector<int> codes;
  std::int64_t line = 0;
  bool at_end = false;
  bool operator==(const Reading&) const = default;
};

class TextStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() / ("quob-text-stream-" + std::to_string(std::random_device{}()));
  }
  void TearDown() override { std::filesystem::remove(path_); }

  void Write(const std::string& bytes) {
    std::ofstream out(path_, std::ios::binary);
    out << bytes;
  }
  // A unit over the file, opened for reading.
  void Open(runtime::UNIT& unit) {
    auto* device = new runtime::FILEDEVICE;
    unit.SetDevice(device);
    ASSERT_EQ(device->Open("T", path_.c_str(), 0, 0), 2);
  }
  // Every code up to the end, through the token source (the unit rewound first).
  Reading ThroughTokenSource() {
    runtime::UNIT unit("DATA");
    Open(unit);
    TextDataUnitSource source;
    source.SetUnit(&unit);
    source.Rewind();
    Reading r;
    for (int c = source.ReadChar(); c != runtime::kEndOfInput; c = source.ReadChar()) r.codes.push_back(c);
    r.line = unit.line;
    r.at_end = unit.at_end;
    return r;
  }
  // The same through the unit's own character source.
  Reading ThroughUnitSource() {
    runtime::UNIT unit("DATA");
    Open(unit);
    unit.Rewind();
    runtime::UnitSource source(&unit);
    Reading r;
    for (int c = source.ReadChar(); c != runtime::kEndOfInput; c = source.ReadChar()) r.codes.push_back(c);
    r.line = unit.line;
    r.at_end = unit.at_end;
    return r;
  }

  std::filesystem::path path_;
};

TEST_F(TextStreamTest, CodesLinesAndEndMatchTheUnitSource) {
  const std::string cases[] = {
      "y,x\n1.5,2\n",      "a\r\nb\r\n",        "a\rb\r",           "a\r\rb",   "\r\n\r\n",
      "no final line end", "",                  "\n\n\n",           "a\n\nb",   "last\r",
      "\xA0\x80\xFC\xFD\xFF\n", std::string("nul\0byte\n", 9),
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    Write(bytes);
    const Reading want = ThroughUnitSource();
    EXPECT_EQ(ThroughTokenSource(), want);
  }
}

TEST_F(TextStreamTest, AClosedUnitReadsAsEnded) {
  Write("1,2\n3,4\n");
  runtime::UNIT unit("DATA");
  Open(unit);
  TextDataUnitSource source;
  source.SetUnit(&unit);
  source.Rewind();
  EXPECT_EQ(source.ReadChar(), '1');
  unit.Close();
  EXPECT_EQ(source.ReadChar(), runtime::kEndOfInput);
}

}  // namespace
}  // namespace quob::datafiles
