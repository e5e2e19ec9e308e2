// The font choosers driven in the non-native QFontDialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QListView>
#include <QTimer>

#include "app/editor/font_descriptor.h"
#include "app/editor/qt/font_choosers.h"
#include "graphics/font_code.h"

namespace quob::editor {
namespace {

//! Once the chooser is open: act on it, then OK (or Cancel).
void WhenOpen(const std::function<void(QFontDialog&)>& act, bool accept) {
  // Must be called before the chooser, which blocks until it is closed. The zero timer fires once
  // the dialog's own event loop runs, when the dialog is the active modal widget.
  QTimer::singleShot(0, [act, accept] {
    auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
    if (accept) dialog->accept();
    else dialog->reject();
  });
}

TEST(FontChoosers, ConfirmedUnchangedSizeOneComesBackFour) {
  // The font table is shared by all tests in the process, so each test that depends on its
  // contents starts from a reset one.
  graphics::ResetFontTable();
  int result = -1;
  WhenOpen([](QFontDialog& d) { EXPECT_TRUE(d.testOption(QFontDialog::DontUseNativeDialog)); }, true);
  // The starting value has both 0xC00 bits set besides the size; the checks below expect them back
  // unchanged although size 1 returns as 4.
  ASSERT_TRUE(RunChooseFont([&](int d) { result = d; }, graphics::MakeFontCode(1, false, false) | 0xC00));
  EXPECT_EQ(graphics::FontSizeOf(result), 4);
  EXPECT_EQ(result & 0xC00, 0xC00);
}

TEST(FontChoosers, LargeSizesAndNewFaces) {
  graphics::ResetFontTable();
  int result = -1;
  WhenOpen([](QFontDialog& d) {
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPointSize(200);
    font.setBold(true);
    d.setCurrentFont(font);
  }, true);
  ASSERT_TRUE(RunChooseFont([&](int d) { result = d; }, graphics::MakeFontCode(10, false, false) | 0x400));
  // The 200 points chosen in the dialog come back as 127, while the 0x400 bit of the starting
  // value is kept.
  EXPECT_EQ(graphics::FontSizeOf(result), 127);
  EXPECT_EQ(graphics::FontBoldOf(result), 1);
  EXPECT_EQ(result & 0xC00, 0x400);
  // The face was not in the freshly reset table, so it is expected at index 1 and its name must be
  // found there.
  EXPECT_EQ(graphics::FontFaceOf(result), 1);
  EXPECT_STREQ(graphics::FontFaceName(1), "Liberation Mono");
  graphics::ResetFontTable();
}

TEST(FontChoosers, CancelCallsNothing) {
  bool called = false;
  WhenOpen([](QFontDialog&) {}, false);
  EXPECT_FALSE(RunChooseFont([&](int) { called = true; }, graphics::MakeFontCode(10, false, false)));
  // The timer fires only once, so the second chooser needs its own call.
  WhenOpen([](QFontDialog&) {}, false);
  EXPECT_FALSE(RunChooseEditorFont([&](int) { called = true; }, graphics::MakeFontCode(10, false, false)));
  EXPECT_FALSE(called);
}

TEST(FontChoosers, TheEditorChooserOffersFixedPitchFacesOnly) {
  QStringList offered;
  WhenOpen([&](QFontDialog& d) {
    EXPECT_TRUE(d.testOption(QFontDialog::MonospacedFonts));
    for (QListView* list : d.findChildren<QListView*>()) {
      if (list->model() == nullptr || list->model()->rowCount() == 0) continue;
      const QString first = list->model()->index(0, 0).data().toString();
      // The dialog has several lists, for families, styles and sizes. The family list is
      // recognised by its first entry being an installed family; only its rows are collected.
      if (!QFontDatabase::families().contains(first)) continue;  // the family list
      for (int r = 0; r < list->model()->rowCount(); ++r) offered << list->model()->index(r, 0).data().toString();
      break;
    }
  }, true);
  int result = -1;
  ASSERT_TRUE(RunChooseEditorFont([&](int d) { result = d; }, graphics::MakeFontCode(10, false, false)));
  // Without this check an empty list would let the loop below pass without testing anything.
  ASSERT_FALSE(offered.isEmpty());
  for (const QString& family : offered) EXPECT_TRUE(QFontDatabase::isFixedPitch(family)) << family.toStdString();
  graphics::ResetFontTable();
}

TEST(FontChoosers, DialogFontIsTenPixels) {
  EXPECT_EQ(CreateDialogFont().pixelSize(), 10);
  EXPECT_EQ(CreateDialogFont().family(), QStringLiteral("Tahoma"));
  EXPECT_EQ(CreateTableFont().family(), QStringLiteral("Calibri"));
}

}  // namespace
}  // namespace quob::editor
