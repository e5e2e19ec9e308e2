// The text window's print operation on the page model, over a stand-in of the component's
// page layout (a fixed number of characters a page): each page laid out from where the
// last ended and closed with the standard footer, an empty text one page with its footer,
// the selection alone when chosen, and a printer refusing a step answering false.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editor/text_document.h"
#include "app/editor/text_print_controller.h"
#include "framework/printing/appl_printer.h"
#include "framework/printing/page_model_printer.h"
#include "framework/printing/print_ui.h"

namespace quob::editor {
namespace {

namespace printing = framework::printing;

//! Draws up to `per_page` characters of the text on each page, as one text at the area's corner.
class FixedPages : public TextPageFormatter {
 public:
  FixedPages(const IEditor& editor, Position per_page) : editor_(editor), per_page_(per_page) {}
  void PreparePrinting() override { ++prepared; }
  Position FormatPage(printing::PrinterDevice& device, Position start, Position end, const PrintArea& text,
                      const PrintArea&) override {
    const Position next = std::min(end, start + per_page_);
    device.DrawText(text.left, text.top, editor_.GetTextRange(start, next));
    areas.push_back(text);
    return next;
  }
  int prepared = 0;
  std::vector<PrintArea> areas;

 private:
  const IEditor& editor_;
  Position per_page_;
};

class TextPrintJob : public ::testing::Test {
 protected:
  void SetUp() override {
    kept_device = printer.Device();
    kept_ui = printer.Ui();
    printer.SetDevice(&model);
    printer.SetUi(&ui);
    window.SetTitle("report.txt");
  }
  void TearDown() override {
    printer.SetDevice(kept_device);
    printer.SetUi(kept_ui);
  }
  //! The body and footer texts of a page.
  std::vector<std::string> Texts(int page) const {
    std::vector<std::string> out;
    for (const auto& t : model.PageTexts(page)) out.push_back(t.text);
    return out;
  }
  printing::ApplPrinter& printer = printing::BasePrinter();
  printing::PrinterDevice* kept_device = nullptr;
  printing::PrintUi* kept_ui = nullptr;
  printing::PageModelPrinter model;
  printing::ScriptedPrintUi ui;
  ETextDocument window;
};

TEST_F(TextPrintJob, PagesFollowEachOtherWithTheirFooters) {
  window.Editor().SetText("aaaabbbbcc");
  FixedPages pages(window.Editor(), 4);
  ASSERT_TRUE(PrintTextWindow(window, pages));
  EXPECT_EQ(pages.prepared, 1);
  EXPECT_EQ(model.documents, (std::vector<std::string>{"report.txt"}));
  EXPECT_EQ(model.pages, 3);
  const char* bodies[] = {"aaaa", "bbbb", "cc"};
  for (int page = 1; page <= 3; ++page) {
    const std::vector<std::string> texts = Texts(page);
    ASSERT_EQ(texts.size(), 2u) << page;
    EXPECT_EQ(texts[0], bodies[page - 1]);
    EXPECT_NE(texts[1].find("Page " + std::to_string(page) + " of document"), std::string::npos) << texts[1];
  }
  // The text area lies inside the margins, within the printable area.
  ASSERT_FALSE(pages.areas.empty());
  EXPECT_GE(pages.areas[0].left, 0);
  EXPECT_LE(pages.areas[0].right, model.Geometry().printable_width);
  EXPECT_LT(pages.areas[0].top, pages.areas[0].bottom);
  EXPECT_TRUE(model.ended);
}

TEST_F(TextPrintJob, AnEmptyTextIsOnePageWithItsFooter) {
  FixedPages pages(window.Editor(), 4);
  ASSERT_TRUE(PrintTextWindow(window, pages));
  EXPECT_EQ(model.pages, 1);
  const std::vector<std::string> texts = Texts(1);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("Page 1 of document"), std::string::npos);
  EXPECT_TRUE(pages.areas.empty());
}

TEST_F(TextPrintJob, TheSelectionWhenTheUserChoseIt) {
  window.Editor().SetText("0123456789");
  window.Editor().SetSelection(2, 7);
  FixedPages pages(window.Editor(), 100);
  ui.answer.selection = true;
  ASSERT_TRUE(PrintTextWindow(window, pages));
  EXPECT_TRUE(ui.offered_selection);
  EXPECT_EQ(Texts(1).front(), "23456");
  // Without a selection the dialog does not offer one.
  window.Editor().SetSelection(3, 3);
  ASSERT_TRUE(PrintTextWindow(window, pages));
  EXPECT_FALSE(ui.offered_selection);
}

TEST_F(TextPrintJob, ARefusedStartPageOrEndAnswersFalse) {
  window.Editor().SetText("aaaabbbb");
  struct Case {
    int begin, page, end;
  };
  for (const Case c : {Case{1, 0, 0}, Case{0, 2, 0}, Case{0, 0, 1}}) {
    printing::PageModelPrinter refusing;
    refusing.refuse_begin = c.begin;
    refusing.refuse_page = c.page;
    refusing.refuse_end = c.end;
    printer.SetDevice(&refusing);
    FixedPages pages(window.Editor(), 4);
    EXPECT_FALSE(PrintTextWindow(window, pages)) << c.begin << c.page << c.end;
    EXPECT_TRUE(printer.Failed());
    EXPECT_FALSE(ui.box_shown);
  }
}

}  // namespace
}  // namespace quob::editor
