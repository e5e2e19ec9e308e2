// Number pictures chosen for columns of values, '#' masks, and nice category bins.
#include "runtime/text/number_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/category_bins.h"
#include "runtime/missing_value.h"

namespace quob::runtime {
namespace {

// Returns only the picture text. When errors is given it must hold as many entries as values,
// since a single count is passed for both.
std::string Choose(std::vector<double> values, int width, bool relative = false, const double* errors = nullptr) {
  char buffer[kPictureSize];
  ChoosePicture(values.data(), errors, relative, static_cast<int>(values.size()), width, buffer);
  return buffer;
}

TEST(ChoosePicture, WidthAndMagnitudes) {
  const double na = MissingValue();
  struct Case {
    std::vector<double> values;
    int width;
    bool relative;
    const char* picture;
  };
  // The width is filled with decimals: 22.25 needs two digits and the point, which leaves 7 of 10,
  // and a negative value in the column takes one more place for its sign. Missing values are
  // passed over. The result can be wider than asked, as %8.0lg for width 6 shows. For 123456
  // beside 0.000123, relative settles for the 6 + 1 + 3 places that fit, where the plain choice
  // keeps %10lf.
  const Case cases[] = {
      {{1.5, 22.25}, 10, false, "%10.7lf"},
      {{0.001234}, 10, false, "%10.8lf"},
      {{12345678901.0}, 10, false, "%10.3lg"},
      {{0.0, na, 0.0}, 8, false, "%8lf"},
      {{-1.5, 22.25}, 10, false, "%10.6lf"},
      {{-12345678901.0}, 6, false, "%8.0lg"},
      {{0.000001234}, 8, false, "%8.1lg"},
      {{123456.0, 0.000123}, 10, false, "%10lf"},
      {{123456.0, 0.000123}, 10, true, "%10.3lf"},
  };
  for (const Case& c : cases) EXPECT_EQ(Choose(c.values, c.width, c.relative), c.picture);
  // Standard errors set the magnitudes: 25 with error 0.0123 needs the 1e-3 place, which fits
  // in 12, so the width is filled with decimals; in 5 it does not, and six decimals are left.
  const double errors[] = {0.0123, 0.5};
  EXPECT_EQ(Choose({25.0, 3.0}, 12, false, errors), "%12.9lf");
  EXPECT_EQ(Choose({25.0, 3.0}, 5, false, errors), "%5lf");
  char buffer[kPictureSize];
  // The variant with listed values takes their count just before them, and must agree with the
  // first row of the table.
  ChoosePictureV(10, buffer, 2, 1.5, 22.25);
  EXPECT_STREQ(buffer, "%10.7lf");
}

// Finds the fewest decimals that show every value exactly, then the narrowest width for them:
// digits, sign, point and decimals. For 1.5, -2.25 and 10 that is 2 + 1 + 1 + 2 = 6. The place for
// the point is counted even without decimals, so 42 gives width 3. One third never becomes exact
// and takes the four decimals that width 6 allows, while 123456789.25 does not fit and changes to
// lg.
TEST(CommonPicture, ExactDecimalsWithinWidth) {
  struct Case {
    std::vector<double> values;
    int width;
    const char* picture;
    int final_width;
  };
  const Case cases[] = {
      {{1.5, -2.25, 10}, 10, "%6.2lf", 6},
      {{1.0 / 3}, 6, "%6.4lf", 6},
      {{3, 42, 7}, 10, "%3.0lf", 3},
      {{0, MissingValue()}, 10, "%2.0lf", 2},
      {{123456789.25}, 6, "%6lg", 6},
      {{0.1, 0.2, 0.3}, 10, "%3.1lf", 3},
  };
  for (const Case& c : cases) {
    PictureResult r;
    CommonPicture(c.values.data(), static_cast<int>(c.values.size()), c.width, r);
    EXPECT_STREQ(r.picture, c.picture);
    EXPECT_EQ(r.width, c.final_width);
  }
  PictureResult r;
  CommonPictureV(10, r, 3, 1.5, -2.25, 10.0);
  EXPECT_STREQ(r.picture, "%6.2lf");
}

// Widen takes one value at a time and returns true only if the picture had to grow, so the results
// depend on the order of the calls. Zero and missing values change nothing. 1.25 already fits
// after 9.99, 10 needs a second digit, and of the two negative values only the first has to add
// the sign.
TEST(NumberPicture, WidenReportsChanges) {
  NumberPicture p = NumberPicture::InitLimited(10);
  EXPECT_FALSE(p.Widen(0));
  EXPECT_FALSE(p.Widen(MissingValue()));
  EXPECT_TRUE(p.Widen(9.99));
  EXPECT_EQ(p.integer_digits, 1);
  EXPECT_EQ(p.decimals, 2);
  EXPECT_FALSE(p.Widen(1.25));
  EXPECT_TRUE(p.Widen(10));
  EXPECT_EQ(p.integer_digits, 2);
  EXPECT_TRUE(p.Widen(-1));
  EXPECT_FALSE(p.Widen(-3));
  // With fixed decimals, 1/3 does not add places. The width of 7 is one more than the 2 + 1 + 3
  // characters of 25.000.
  NumberPicture fixed = NumberPicture::InitFixed(3);
  fixed.Widen(1.0 / 3);
  fixed.Widen(25);
  EXPECT_STREQ(fixed.Format(), "%7.3lf");
  EXPECT_EQ(fixed.final_width, 7);
}

// Width and decimals given in cv replace those of the current picture, and a part that cv lacks is
// kept. The conversion letters stay those of the picture, so lg survives an lf. A picture with a
// width but no decimals is widened for them: 10 + 1 + 2 = 13. A picture without either stays as it
// is.
TEST(NumberPicture, FromFormat) {
  struct Case {
    const char* current;
    const char* cv;
    const char* result;
  };
  const Case cases[] = {
      {"%10.4lf", "%8.2f", "%8.2lf"},
      {"%10.4lf", "%.2lf", "%10.2lf"},
      {"%10lf", "%.2lf", "%13.2lf"},
      {"%lf", "%.2lf", "%lf"},
      {"%10.4lf", "%12lf", "%12.4lf"},
      {"%10.4lg", "%9.1lf", "%9.1lg"},
  };
  for (const Case& c : cases) {
    NumberPicture p;
    std::snprintf(p.picture, sizeof p.picture, "%s", c.current);
    p.FromFormat(c.cv);
    EXPECT_STREQ(p.picture, c.result) << c.current << " " << c.cv;
  }
}

// Each # is one place and the point counts as well, so ###.## is 6 wide with 2 decimals. A leading
// * leaves the width free, reported as -1 with decimals and as 0 without. On a bad character the
// result is false, but the picture of the part read so far is still delivered: #.#.# stops at the
// second point with %3.1lf. Null acts like the empty mask.
TEST(PictureMasks, MaskToPictureAndBack) {
  struct Case {
    const char* mask;
    bool ok;
    const char* picture;
    int width;
    int decimals;
  };
  const Case cases[] = {
      {"###.##", true, "%6.2lf", 6, 2}, {"*.##", true, "%.2lf", -1, 2}, {"###", true, "%3.0lf", 3, 0},
      {"*", true, "%lf", 0, 0},         {"", true, "%0.0lf", 0, 0},     {nullptr, true, "%0.0lf", 0, 0},
      {"#*#", false, "%1.0lf", 1, 0},   {"#.#.#", false, "%3.1lf", 3, 1}, {"*#", false, "%lf", 0, 0},
      {"##x", false, "%2.0lf", 2, 0},
  };
  for (const Case& c : cases) {
    char buffer[kPictureSize];
    // Starting both at -9, a value no row expects, shows that they are written in the failing
    // cases too.
    int width = -9, decimals = -9;
    EXPECT_EQ(PictureFromMask(buffer, c.mask, &width, &decimals), c.ok) << (c.mask ? c.mask : "null");
    EXPECT_STREQ(buffer, c.picture);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(decimals, c.decimals);
  }
  struct Back {
    const char* cv;
    const char* mask;
  };
  // The way back loses a distinction: %8lf and %8.0lf both give eight # signs.
  const Back backs[] = {{"%8lf", "########"}, {"%lf", "*"}, {"%10.3lf", "######.###"}, {"%.2lf", "*.##"},
                        {"%8.0lf", "########"}};
  for (const Back& b : backs) {
    char buffer[32];
    MaskFromFormat(b.cv, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, b.mask);
  }
}

TEST(CategoryBins, FitScoresAndRange) {
  CategoryBins bins;
  // Two units of measure are involved: a bin is units_per_bin times unit wide, here 5 * 2 = 10,
  // and ten of them cover 0 to 100 exactly.
  EXPECT_EQ(bins.FitBins(0, 100, 10, false), 0);
  EXPECT_EQ(bins.unit, 2);
  EXPECT_EQ(bins.units_per_bin, 5);
  EXPECT_EQ(bins.start, 0);
  double low, high;
  bins.Range(&low, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 100);
  // 0.3 .. 9.7 in 4 bins: e = log10(2.35), h = 5, unit 0.5; u = 0, v = 20, five units per bin.
  CategoryBins b2;
  EXPECT_EQ(b2.FitBins(0.3, 9.7, 4, false), 0);
  EXPECT_DOUBLE_EQ(b2.unit, 0.5);
  EXPECT_EQ(b2.units_per_bin, 5);
  // Negative lows start at a multiple of the units per bin below them.
  CategoryBins b3;
  EXPECT_LT(b3.FitBins(-7.5, 12.5, 4, false), kNoBinFit);
  b3.Range(&low, &high);
  EXPECT_LE(low, -7.5);
  EXPECT_GE(high, 12.5);
  CategoryBins none;
  // An empty range, a bin count of zero and a limit that is not a number are all answered with the
  // value for no fit.
  EXPECT_EQ(none.FitBins(5, 5, 4, false), kNoBinFit);
  EXPECT_EQ(none.FitBins(0, 1, 0, false), kNoBinFit);
  EXPECT_EQ(none.FitBins(0, std::nan(""), 3, false), kNoBinFit);
}

TEST(CategoryBins, ChooseNiceCoversTheData) {
  // The last range has no extent. FitBins refuses such a range, but ChooseNice must still deliver
  // bins that contain the value.
  const std::pair<double, double> ranges[] = {{0, 100}, {-3.2, 17.9}, {0.001, 0.0093}, {1e6, 3.7e6}, {5, 5}};
  for (auto [lo, hi] : ranges) {
    CategoryBins bins;
    bins.ChooseNice(lo, hi, 5, 20, false);
    ASSERT_GE(bins.count, 5) << lo;
    ASSERT_LE(bins.count, 20) << lo;
    double low, high;
    bins.Range(&low, &high);
    EXPECT_LE(low, lo);
    EXPECT_GE(high, hi);
    // Dividing by the power of ten below the width leaves its leading factor, which must be 1, 2
    // or 5. 10 is accepted because a width a rounding error below a power of ten gets the next
    // lower exponent.
    const double width = bins.BinWidth() / std::pow(10.0, std::floor(std::log10(bins.BinWidth())));
    EXPECT_TRUE(std::fabs(width - 1) < 1e-9 || std::fabs(width - 2) < 1e-9 || std::fabs(width - 5) < 1e-9 ||
                std::fabs(width - 10) < 1e-9)
        << width;
  }
  CategoryBins log_bins;
  log_bins.log_base = 10;
  log_bins.ChooseNice(3, 4000, 4, 12, false);
  double low, high;
  // On a logarithmic scale the range comes back as data values and not as exponents, since the
  // upper end has to reach 4000.
  log_bins.Range(&low, &high);
  EXPECT_LE(low, 3);
  EXPECT_GE(high, 4000);
  EXPECT_EQ(log_bins.unit, 1);  // whole powers of the base
  CategoryBins nonpositive;
  nonpositive.log_base = 10;
  // A lower limit of -1 has no logarithm, so the call falls back to a linear scale and records
  // that by setting log_base to 1.
  nonpositive.ChooseNice(-1, 10, 4, 8, false);
  EXPECT_EQ(nonpositive.log_base, 1);
}

TEST(CategoryBins, CountValuesStaysInsideTheBins) {
  CategoryBins bins;
  bins.FitBins(0, 100, 10, false);
  // The positions are truncated, so -0.1 falls in the first bin; -10 and 100.5 lie outside.
  const double values[] = {0, 5, 9.999, 10, 55, 100, 100.5, -0.1, -10, MissingValue(), std::nan(""), 1e300, -1e300};
  // Left uninitialised on purpose of the check: the expected zeros show that CountValues clears
  // the counts itself.
  std::int64_t counts[10];
  EXPECT_EQ(bins.CountValues(values, std::size(values), counts), 4);
  // Bins are 10 wide, so 0, 5, 9.999 and -0.1 share the first, and 55 falls in the sixth. 100 is
  // the upper end of the range and belongs to the last bin rather than lying outside. The missing
  // value, the NaN and the two huge values are counted nowhere.
  const std::int64_t expected[10] = {4, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(counts[k], expected[k]) << k;
  CategoryBins empty;
  std::int64_t unused[1] = {7};
  // Bins that were never fitted return 0 and leave the caller's array untouched, so the 7 is still
  // there.
  EXPECT_EQ(empty.CountValues(values, std::size(values), unused), 0);
  EXPECT_EQ(unused[0], 7);
}

// The picture must suit the bin limits, not the data. 100 takes three digits and the place of the
// point, which makes 4. In the second case the limits need a sign, one digit, the point and one
// decimal, again 4.
TEST(CategoryBins, LabelPicture) {
  CategoryBins bins;
  bins.FitBins(0, 100, 10, false);
  PictureResult r;
  bins.LabelPicture(r);
  EXPECT_STREQ(r.picture, "%4.0lf");
  CategoryBins fine;
  fine.FitBins(-0.25, 0.25, 5, false);
  fine.LabelPicture(r);
  EXPECT_STREQ(r.picture, "%4.1lf");
}

}  // namespace
}  // namespace quob::runtime
