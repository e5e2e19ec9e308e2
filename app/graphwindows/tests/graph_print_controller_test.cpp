// A graph window printed on the page model: one document named after the window with one
// page, the graph placed at its fixed size, and a printer refusing its document, page or
// end makes Print answer false.
#include <gtest/gtest.h>

#include <memory>

#include "app/graphwindows/graph_print_controller.h"
#include "app/graphwindows/graph_window_documents.h"
#include "framework/printing/appl_printer.h"
#include "framework/printing/page_model_printer.h"
#include "framework/printing/print_settings.h"
#include "graphics/json_graph.h"
#include "graphics/graph_source.h"

namespace quob::graphwindows {
namespace {

namespace printing = framework::printing;

class GraphPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    printing::GraphPrinter().SetDevice(&model);
    printing::GraphPrinter().SetUi(&ui);
    window = documents.NewWindow();
    window->title = "Graph.07";
  }
  void TearDown() override {
    printing::GraphPrinter().SetDevice(kept_device);
    printing::GraphPrinter().SetUi(kept_ui);
  }
  //! A finished graph of 6 by 4 inches.
  void Finish() {
    graphics::JSONGraph recorder;
    recorder.BeginGraph(6, 4);
    recorder.StartItem();
    recorder.EndItem();
    auto source = std::unique_ptr<graphics::GraphSource>(recorder.MakeSource());
    source->page_size_flag = true;
    source->page_width = 6 * 72;
    source->page_height = 4 * 72;
    documents.SetSource(*window, std::move(source));
  }
  bool Print() {
    return PrintGraphWindow(documents, *window, [this](printing::PrinterDevice&, graphics::GraphSource&, const PrintRect& r) {
      drawn.push_back(r);
    });
  }

  printing::PrinterDevice* kept_device = printing::GraphPrinter().Device();
  printing::PrintUi* kept_ui = printing::GraphPrinter().Ui();
  printing::PageModelPrinter model;
  printing::ScriptedPrintUi ui;
  GraphWindowViews views;
  GraphWindowDocuments documents{views, [](GraphWindowDocument&, const char*, int) {}};
  GraphWindowDocument* window = nullptr;
  std::vector<PrintRect> drawn;
};

TEST_F(GraphPrint, OnePageWithTheGraphAtItsFixedSize) {
  Finish();
  ASSERT_TRUE(Print());
  EXPECT_EQ(model.documents, (std::vector<std::string>{"Graph.07"}));
  EXPECT_EQ(model.pages, 1);
  EXPECT_TRUE(model.ended);
  ASSERT_EQ(drawn.size(), 1u);
  // Letter at 600 dots an inch, 8 printable inches across: 6 inches centred.
  EXPECT_EQ(drawn[0].width, 3600);
  EXPECT_EQ(drawn[0].height, 2400);
  EXPECT_EQ(drawn[0].left, (static_cast<int>(model.Geometry().printable_width) - 3600) / 2);
  EXPECT_EQ(drawn[0].top, 0);
  EXPECT_FALSE(ui.box_shown);  // the cancel box is gone again
}

TEST_F(GraphPrint, NothingWithoutAGraphOrWhenCancelled) {
  EXPECT_FALSE(Print());  // still empty: no document at all
  EXPECT_TRUE(model.documents.empty());
  Finish();
  ui.accept_dialog = false;
  EXPECT_FALSE(Print());
  EXPECT_TRUE(model.documents.empty());
  EXPECT_TRUE(drawn.empty());
}

TEST_F(GraphPrint, ARefusingPrinterMakesPrintFalse) {
  Finish();
  for (int step = 0; step < 3; ++step) {
    printing::PageModelPrinter refusing;
    (step == 0 ? refusing.refuse_begin : step == 1 ? refusing.refuse_page : refusing.refuse_end) = 1;
    printing::GraphPrinter().SetDevice(&refusing);
    EXPECT_FALSE(Print()) << step;
    EXPECT_TRUE(printing::GraphPrinter().Failed()) << step;
  }
}

}  // namespace
}  // namespace quob::graphwindows
