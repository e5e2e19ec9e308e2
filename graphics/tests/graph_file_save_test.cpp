// Saving graph files: a new file replaces the old one only when it was written whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "graphics/graph_source.h"
#include "graphics/json_graph.h"
#include "graphics/qgf_graph.h"
#include "graphics/tests/recording_script.h"
#include "platform/testing/file_size_limit.h"
#include "runtime/tests/unit_test_support.h"

namespace quob::graphics {
namespace {

// A recording far larger than the file-size limit of the test.
template <class Recorder>
std::unique_ptr<GraphSource> LargeGraph() {
  Recorder g;
  g.BeginGraph(6, 4);
  for (int i = 0; i < 20000; ++i) {
    g.MoveTo(i % 500, i % 300);
    g.LineTo((i * 7) % 500, (i * 13) % 300);
  }
  return std::unique_ptr<GraphSource>(g.MakeSource());
}

template <class Recorder>
std::unique_ptr<GraphSource> SmallGraph() {
  Recorder g;
  g.BeginGraph(6, 4);
  testing::RecordScript(g);
  return std::unique_ptr<GraphSource>(g.MakeSource());
}

template <class Recorder>
void ExpectFailedSaveLeavesTheOldFile(const char* name) {
  testing_support::TempFolder folder;
  const std::string path = folder.File(name);
  ASSERT_EQ(SmallGraph<Recorder>()->Save(path.c_str()), 1);
  const std::string old = folder.Read(name);
  const std::unique_ptr<GraphSource> large = LargeGraph<Recorder>();
  {
    testing_support::FileSizeLimit limit(old.size() + 1024);
    EXPECT_NE(large->Save(path.c_str()), 1) << name;
  }
  EXPECT_EQ(folder.Read(name), old) << name;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1) << "the failed new file is removed";
  EXPECT_NE(large->Save("/dev/full"), 1) << name;  // a device is never replaced: refused before writing
  ASSERT_EQ(large->Save(path.c_str()), 1);
  EXPECT_GT(folder.Read(name).size(), old.size());
}

TEST(GraphFileSave, AFailedSaveLeavesTheOldFileWhole) {
  ExpectFailedSaveLeavesTheOldFile<QGFGraph>("GraphFileSave_binary.qgf");
  ExpectFailedSaveLeavesTheOldFile<JSONGraph>("GraphFileSave_zipped.qgfz");
}

}  // namespace
}  // namespace quob::graphics
