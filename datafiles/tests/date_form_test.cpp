// Date-form pictures: kinds, field order, number formats and the pictures refused.
#include <gtest/gtest.h>

#include "datafiles/date_form.h"
#include "reader_test_support.h"

namespace quob::datafiles {
namespace {

// Each picture is set in a fresh form, parsed, and then compared with the kind, field order,
// number format or letter positions it should give. SetDateFormPicture has to come before
// ParseDateForm, which fills in the fields that are checked. A form is parsed once, and later
// calls leave its result alone.
struct PictureCase {
  const char* picture;
  int kind;
  std::int64_t year, period, day;  // indices (kind 1)
  const char* number_format;       // kinds 2 and 3
};

TEST(DateFormTest, PicturesGiveTheirKindAndLayout) {
  const PictureCase cases[] = {
      {"yyyymmdd", kDateFormNumber, 0, 0, 0, "%08lf"},
      {"yyyy.q", kDateFormDecimal, 0, 0, 0, "%06.01lf"},
      {"mm/dd/yyyy", kDateFormSeparated, 2, 0, 1, ""},
      {"YYYY/MM", kDateFormSeparated, 0, 1, 0, ""},
      {"dd-mm-yyyy", kDateFormSeparated, 2, 1, 0, ""},
  };
  for (const PictureCase& c : cases) {
    EDateForm form;
    SetDateFormPicture(form, c.picture);
    ParseDateForm(form);
    EXPECT_EQ(form.kind, c.kind) << c.picture;
    // Indices count the separated fields from 0, so mm/dd/yyyy has its year at 2. A field absent
    // from the picture also shows 0, as the day of YYYY/MM does, so the index alone does not tell
    // that a field is there.
    if (c.kind == kDateFormSeparated) {
      EXPECT_EQ(form.year.index, c.year) << c.picture;
      EXPECT_EQ(form.period.index, c.period) << c.picture;
      EXPECT_EQ(form.day.index, c.day) << c.picture;
    } else {
      EXPECT_STREQ(form.number_format, c.number_format) << c.picture;
    }
  }
}

TEST(DateFormTest, UnusablePicturesAreError1852) {
  // In turn: two different separators, no year, a day without a month, and year letters in two
  // groups.
  for (const char* picture : {"yyyy-mm/dd", "dd/mm", "yyyy/dd", "yymmy"}) {
    EDateForm form;
    SetDateFormPicture(form, picture);
    EXPECT_EQ(testing::ErrorOf([&] { ParseDateForm(form); }), 1852) << picture;
  }
}

TEST(DateFormTest, AParsedRecordIsNotParsedAgain) {
  EDateForm form;
  SetDateFormPicture(form, "yyyymmdd");
  ParseDateForm(form);
  // The picture is overwritten directly, not through SetDateFormPicture, so the form still counts
  // as parsed.
  runtime::CopyString255(form.picture, "dd/mm");  // would be refused if parsed again
  ParseDateForm(form);
  EXPECT_EQ(form.kind, kDateFormNumber);
}

TEST(DateFormTest, PositionsOfTheFieldsAreRecorded) {
  EDateForm form;
  SetDateFormPicture(form, "yyyymmdd");
  ParseDateForm(form);
  EXPECT_EQ(form.year_letters.first, 0);
  // Both ends are counted from 0 and included: yyyy takes letters 0 to 3, mm 4 to 5 and dd 6 to 7.
  EXPECT_EQ(form.year_letters.last, 3);
  EXPECT_EQ(form.period_letters.first, 4);
  EXPECT_EQ(form.period_letters.last, 5);
  EXPECT_EQ(form.day_letters.first, 6);
  EXPECT_EQ(form.day_letters.last, 7);
}

}  // namespace
}  // namespace quob::datafiles
