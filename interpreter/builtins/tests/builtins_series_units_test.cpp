// Series-array, unit file-name, %FILE, environment and program-folder built-ins.
#include <cstdlib>
#include <string>

#include "interpreter/testing/expression_body_fixture.h"
#include "language/series.h"
#include "language/series_tables.h"
#include "runtime/file_utils.h"
#include "runtime/units/standard_units.h"
#include "runtime/units/unit.h"

namespace quob::interp::testing_support {
namespace {

class SeriesUnitBodyTest : public ExpressionBodyTest {
 protected:
  std::string Text(int key) { return static_cast<const char*>(Apply(key)->address); }
  std::vector<std::int64_t> Integers(int key) {
    EvalSlot* s = Apply(key);
    EXPECT_EQ(s->type, language::kTypeVectorInteger);
    auto* m = static_cast<language::MATRIX*>(s->address);
    const auto* d = static_cast<const std::int64_t*>(m->RawData());
    return std::vector<std::int64_t>(d, d + m->Rows());
  }
  void BindUnit(const char* name, const char* file) {
    runtime::UNIT* unit = runtime::FindUnit(runtime::GetUnitTable(), name, runtime::kFindOrCreate);
    std::snprintf(unit->file_name, sizeof unit->file_name, "%s", file);
  }
};

TEST_F(SeriesUnitBodyTest, RowsAndColumnsOfSeriesArrays) {
  language::ResetSeriesTables();
  language::MATRIX* m = language::MATRIX::Create(0);
  m->SetType(language::kShapeRectangular, language::kTypeSeriesReal);
  language::MATRIX::Dimension(m, 3, 2);
  auto* bytes = static_cast<unsigned char*>(m->RawData());
  for (std::int64_t k = 0; k < 6; ++k)
    reinterpret_cast<language::SERIES*>(bytes + k * m->ElementSize())->SetNumber(k == 4 ? language::kSeriesNone : 10 + k);
  auto push = [&] { Push(language::kTypeRectSeriesReal)->address = m; };
  push(), Int(2);
  EXPECT_EQ(Integers(464), (std::vector<std::int64_t>{11, language::kSeriesNone}));
  push(), Int(1);
  EXPECT_EQ(Integers(465), (std::vector<std::int64_t>{10, 11, 12}));
  push(), Int(0);
  EXPECT_EQ(ErrorOfKey(464), 617);
  push(), Int(3);
  EXPECT_EQ(ErrorOfKey(465), 617);
}

TEST_F(SeriesUnitBodyTest, SeriesByPattern) {
  language::ResetSeriesTables();
  const std::int64_t first = language::CreateNumberedSeries(3, language::kTypeReal);
  const char* names[] = {"GDP_US", "CPI_US", "GDP_UK"};
  for (int k = 0; k < 3; ++k) language::GetSeriesByNumber(first + k)->SetName(names[k]);
  Label("GDP*");
  EXPECT_EQ(Integers(463), (std::vector<std::int64_t>{first, first + 2}));
  Label("*_US");
  EXPECT_EQ(Integers(463), (std::vector<std::int64_t>{first, first + 1}));
  Label("NONE*");
  EXPECT_TRUE(Integers(463).empty());
  language::ResetSeriesTables();
}

TEST_F(SeriesUnitBodyTest, UnitFileNameParts) {
  struct Case {
    const char* file;
    const char* path;
    const char* root;
    const char* ext;
  } cases[] = {
      {"/data/run/results.csv", "/data/run/", "results", "csv"},
      {"/data/v1.2/results", "/data/v1.2/", "results", ""},
      {"notes.txt", "", "notes", "txt"},
      {"/data/archive.tar.gz", "/data/", "archive.tar", "gz"},
  };
  for (const Case& c : cases) {
    BindUnit("MYDATA", c.file);
    Label("mydata");
    EXPECT_EQ(Text(419), c.file);
    Label("MyData");
    EXPECT_EQ(Text(420), c.path) << c.file;
    Label("MYDATA");
    EXPECT_EQ(Text(421), c.root) << c.file;
    Label("MYDATA");
    EXPECT_EQ(Text(422), c.ext) << c.file;
  }
  Label("NOSUCHUNIT");
  EXPECT_EQ(ErrorOfKey(419), 1804);
}

TEST_F(SeriesUnitBodyTest, FileBindsOneUnit) {
  Str("/tmp/first.dat");
  EXPECT_EQ(Text(423), "%FILE");
  Str("/tmp/second.dat");
  EXPECT_EQ(Text(423), "%FILE");
  int count = 0;
  const runtime::UNIT* bound = nullptr;
  for (runtime::UNIT* u = runtime::GetUnitTable()->first; u; u = u->next)
    if (std::string(u->name) == "%FILE") ++count, bound = u;
  EXPECT_EQ(count, 1);
  ASSERT_NE(bound, nullptr);
  EXPECT_STREQ(bound->file_name, "/tmp/second.dat");
  Label("%file");
  EXPECT_EQ(Text(419), "/tmp/second.dat");
}

TEST_F(SeriesUnitBodyTest, EnvironmentAndProgramFolder) {
  ::setenv("QUOB_EXPRESSION_TEST", "some value", 1);
  Str("QUOB_EXPRESSION_TEST");
  EXPECT_EQ(Text(424), "some value");
  ::setenv("QUOB_EXPRESSION_TEST", std::string(400, 'x').c_str(), 1);
  Str("QUOB_EXPRESSION_TEST");
  EXPECT_EQ(Text(424).size(), 255u);
  ::unsetenv("QUOB_EXPRESSION_TEST");
  Str("QUOB_EXPRESSION_TEST");
  EXPECT_EQ(Text(424), "");
  EXPECT_EQ(Text(425), runtime::ProgramDirectory());
}

}  // namespace
}  // namespace quob::interp::testing_support
