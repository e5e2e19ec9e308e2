// Series dragged between lists as MIME data: a drop copies two series into another list,
// a list refuses its own drag and data of another type.
#include <gtest/gtest.h>

#include "datawindows/data_document.h"
#include "datawindows/qt/series_mime.h"

namespace quob::datawindows {
namespace {

class Letters : public EDataDocument {
 public:
  explicit Letters(const char* names, bool accepts) : names_(names), accepts_(accepts) { ReloadList(true); }
  bool LoadItems() override {
    for (const char* p = names_; *p != '\0'; ++p) {
      SeriesListItem item;
      const char name[2] = {*p, '\0'};
      item.SetName(name);
      item.count = 3;
      AppendItem(item, 0, 1, nullptr);
    }
    return true;
  }
  void FetchValues(std::int64_t key, std::int64_t n, double* out) override {
    for (std::int64_t i = 0; i < n; ++i) out[i] = static_cast<double>(key * 100 + i);
  }
  bool CanAcceptDrop() const override { return accepts_; }

 private:
  const char* names_;
  bool accepts_;
};

TEST(SeriesMimeTest, ADropCopiesTheTwoSelectedSeries) {
  Letters source("ABCD", true), target("XY", true), browser("Z", false);
  EXPECT_EQ(MakeSeriesMimeData(source), nullptr);
  source.Select(1, true);
  source.Select(3, true);
  auto data = MakeSeriesMimeData(source);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat("application/x-series-list"));
  EXPECT_EQ(DropSeriesMimeData(*data, source, &source), 0);  // a list's own drag
  EXPECT_EQ(DropSeriesMimeData(*data, browser, &source), 0);  // a list that takes none
  EXPECT_EQ(DropSeriesMimeData(*data, target, &source), 2);
  target.StateRefresh();
  ASSERT_EQ(target.ShownCount(), 4);
  EXPECT_STREQ(target.Item(3).name, "B");
  EXPECT_STREQ(target.Item(4).name, "D");
  const double* values = target.LoadValues(4);
  EXPECT_EQ(values[2], 402);
  QMimeData text;
  text.setText("A");
  EXPECT_EQ(DropSeriesMimeData(text, target, &source), 0);
  EXPECT_EQ(source.ShownCount(), 4);
}

}  // namespace
}  // namespace quob::datawindows
