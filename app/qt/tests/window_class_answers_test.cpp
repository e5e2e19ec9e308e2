// What the window and dialog classes answer the framework: document kinds, help topics and
// the name patterns of new untitled windows, as one table; the series editor's print job
// on a printer that refuses a step.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/editor/editor_dialogs.h"
#include "app/editor/search_dialogs.h"
#include "app/editor/text_document.h"
#include "app/graphwindows/qt/graph_frame_document.h"
#include "app/projects/qt/news_document.h"
#include "datafiles/table_reader.h"
#include "datawindows/data_document.h"
#include "datawindows/dialogs/contents_dialog.h"
#include "datawindows/dialogs/import_dialog.h"
#include "datawindows/dialogs/import_yes_no.h"
#include "datawindows/dialogs/rename_dialog.h"
#include "datawindows/dialogs/start_date_dialog.h"
#include "datawindows/editors/ts_edit_document.h"
#include "datawindows/editors/ts_edit_print.h"
#include "datawindows/series_list_item.h"
#include "framework/printing/appl_printer.h"
#include "framework/printing/page_model_printer.h"
#include "framework/printing/print_ui.h"
#include "runtime/units/standard_units.h"

namespace quob::app::qt {
namespace {

// Puts tables of expected answers against freshly built windows and dialogs, calling them through
// their framework base classes as the framework itself would. The window table holds factories, so
// one document exists at a time; the dialog table owns its dialogs until the test ends. Help
// answers come back through two output arguments, which are reset before each call so that nothing
// carries over from the previous row. The print test works on the shared printer object instead:
// it lends it a scripted device and user interface, then puts back what was there.
struct DocumentAnswers {
  const char* name;
  std::function<std::unique_ptr<framework::EDocument>()> make;
  int kind;
  int help_number;  // 0: no help topic
  const char* help_topic;
  const char* pattern;  // null: none
};

TEST(WindowClassAnswers, DocumentKindsHelpTopicsAndNamePatterns) {
  graphwindows::GraphWindowViews views;
  graphwindows::GraphWindowDocuments graphs(views, [](graphwindows::GraphWindowDocument&, const char*, int) {});
  // The graph must exist before the table is used: the factory of the graph window captures it by
  // reference and builds its document over it.
  graphwindows::GraphWindowDocument* graph = graphs.NewWindow();
  const DocumentAnswers cases[] = {
      {"series editor", [] { return std::make_unique<datawindows::TSEditDocument>(); }, 2, 800, "serieseditingwindow",
       "NewEdit%02d"},
      {"graph window", [&] { return std::make_unique<graphwindows::GraphFrameDocument>(graphs, *graph); }, 214, 1400,
       "graphwindows", nullptr},
      {"news window", [] { return std::make_unique<projects::ENewsDocument>(); }, 2, 0, "", "NONAME%02d.TXT"},
      {"text window", [] { return std::make_unique<editor::ETextDocument>(); }, 2, 0, "", "NONAME%02d.TXT"},
  };
  for (const DocumentAnswers& c : cases) {
    std::unique_ptr<framework::EDocument> document = c.make();
    EXPECT_EQ(document->DocumentKind(), c.kind) << c.name;
    int number = 0;
    std::string topic;
    // HelpTopic must answer true exactly when the row has a topic. For a row with number 0 it must
    // answer false, with the number still 0 and the topic still empty.
    EXPECT_EQ(document->HelpTopic(number, topic), c.help_number != 0) << c.name;
    EXPECT_EQ(number, c.help_number) << c.name;
    EXPECT_EQ(topic, c.help_topic) << c.name;
    if (c.pattern == nullptr) {
      EXPECT_EQ(document->UntitledPattern(), nullptr) << c.name;
    } else {
      // Compares the characters; EXPECT_EQ on two char pointers would compare their addresses. The
      // null case is split off above because there the pointer itself is the answer.
      EXPECT_STREQ(document->UntitledPattern(), c.pattern) << c.name;
    }
  }
  // Comes after the loop, when the document built over this graph has already been destroyed at
  // the end of its pass.
  graphs.Discard(graph);
}

// The dialogs are constructed but not run, so no dialog runner is needed. Go to and replace are
// expected to share one topic, 11740.
TEST(WindowClassAnswers, HelpTopicsOfTheDialogs) {
  editor::ETextDocument text;
  datawindows::EDataDocument list;
  datawindows::SeriesListItem item{};
  // Lets the import dialog be built without a file: Open answers false.
  struct NoCells : datafiles::ETableRead {
    bool Open() override { return false; }
    int NextCell(std::int64_t&, std::int64_t&) override { return 13; }
  } reader;
  runtime::ECalendar calendar;
  struct Case {
    const char* name;
    std::unique_ptr<framework::dialogs::EDialog> dialog;
    int number;
    const char* topic;
  };
  // Declared after the text, list, item, reader and calendar that the dialogs are built from.
  // Locals are destroyed in reverse order, so the dialogs go first.
  Case cases[] = {
      {"import", std::make_unique<datawindows::ImportDialogClass>(reader), 510, "dialogdataotherwizard"},
      {"find", std::make_unique<editor::SearchDialogClass>(text), 11730, "dialogtextfind"},
      {"go to", std::make_unique<editor::GotoDialogClass>(text, false), 11740, "dialogtextreplace"},
      {"replace", std::make_unique<editor::ReplaceDialogClass>(text), 11740, "dialogtextreplace"},
      {"layout", std::make_unique<datawindows::DataDocDialogClass>(list), 11720, "dialogdatachangelayout"},
      {"rename", std::make_unique<datawindows::RenameDialogClass>(item, &list), 11700, "dialogdataseriesrename"},
      {"start date", std::make_unique<datawindows::DateDialogClass>("GDP", calendar, false), 170, "wizcalendarwizard"},
      {"date scheme", std::make_unique<datawindows::ImportYesNo>("Quarterly", 0, nullptr), 19570, "dateschemechoice"},
  };
  for (Case& c : cases) {
    int number = 0;
    std::string topic;
    EXPECT_TRUE(c.dialog->HelpTopic(number, topic)) << c.name;
    EXPECT_EQ(number, c.number) << c.name;
    EXPECT_EQ(topic, c.topic) << c.name;
  }
}

// A series editor whose printer refuses the document, a page or the end prints nothing
// whole and says so; a willing printer gets one document named after the series.
TEST(WindowClassAnswers, SeriesEditorPrintAnswersThePrintersRefusal) {
  class Editor : public datawindows::TSEditDocument {
   public:
    Editor() {
      runtime::ECalendar annual;
      annual.calendar_class = runtime::kPerYear;
      annual.frequency = 1;
      annual.start_year = 2000;
      annual.start_period = 1;
      SetSeriesInfo("GDP", annual, 12);
      // Virtual calls made during this constructor already reach Editor's own overrides, so
      // FetchValues below can serve InitValues.
      InitValues();
    }
    // Fills each place with its own index: n = 3 gives 0, 1, 2.
    void FetchValues(double* out, std::int64_t n) override {
      for (std::int64_t i = 0; i < n; ++i) out[i] = static_cast<double>(i);
    }
  } editor;
  runtime::CreateStandardUnits();
  framework::printing::ApplPrinter& printer = framework::printing::BasePrinter();
  // The printer is shared, so its device and user interface are remembered here and restored at
  // the end.
  framework::printing::PrinterDevice* kept_device = printer.Device();
  framework::printing::PrintUi* kept_ui = printer.Ui();
  framework::printing::ScriptedPrintUi ui;
  printer.SetUi(&ui);
  for (int step = 0; step < 4; ++step) {
    // A new model for each pass starts with an empty document list and carries no refusal over
    // from the step before.
    framework::printing::PageModelPrinter model;
    if (step == 1) model.refuse_begin = 1;
    if (step == 2) model.refuse_page = 1;
    if (step == 3) model.refuse_end = 1;
    printer.SetDevice(&model);
    // Only step 0 refuses nothing and must succeed; steps 1, 2 and 3 refuse the beginning, a page
    // and the end, and must each answer false.
    EXPECT_EQ(datawindows::PrintSeriesEditor(editor), step == 0) << step;
    if (step == 0) {
      EXPECT_EQ(model.documents, (std::vector<std::string>{"GDP"}));
    }
  }
  // The shared printer must not keep the addresses of this test's locals. The checks above are
  // EXPECT, not ASSERT, so a failed one still reaches these two lines.
  printer.SetDevice(kept_device);
  printer.SetUi(kept_ui);
}

}  // namespace
}  // namespace quob::app::qt
