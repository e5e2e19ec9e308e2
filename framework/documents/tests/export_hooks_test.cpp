// A list document's Export through the framework's own chooser and question box when no
// hooks are installed: the save request of the export types, Cancel, a path too long for
// a unit refused before anything is asked, and "Selection Only?" only for a part selected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/choosers/file_choosers.h"
#include "framework/choosers/file_type_table.h"
#include "framework/documents/select_document.h"
#include "framework/export/export_services.h"
#include "framework/scripted_question_box.h"
#include "runtime/application_hooks.h"

namespace quob::framework::documents {
namespace {

class ScriptedChooser : public choosers::ChooserBackend {
 public:
  bool Choose(const choosers::ChooserRequest& request, choosers::ChooserAnswer& answer) override {
    requests.push_back(request);
    answer.path = path;
    answer.filter = 0;
    return !path.empty();
  }
  std::string path;  //!< empty: Cancel
  std::vector<choosers::ChooserRequest> requests;
};

// A row for each export type (the desktop's start-up installs the real table).
constexpr choosers::FileTypeEntry kRows[] = {
    {122, "A(*.a)", "*.a", "a", true},   {123, "B(*.b)", "*.b", "b", true}, {124, "C(*.c)", "*.c", "c", false},
    {125, "D(*.d)", "*.d", "d", false},  {126, "X(*.x)", "*.x", "x", false}, {127, "E(*.e)", "*.e", "e", true}, {129, "F(*.f)", "*.f", "f", true},
    {130, "G(*.g)", "*.g", "g", true},   {131, "H(*.h)", "*.h", "h", true}, {136, "I(*.i)", "*.i", "i", true},
};

struct ItemsDoc : ESelectDocument {
  explicit ItemsDoc(std::int64_t n) { SetCount(n, false); }
};

class ExportHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    choosers::SetChooserBackend(&chooser_);
    choosers::SetFileTypeTable(kRows);
    SetQuestionBox(&box_);
    hooks_ = runtime::GetApplicationHooks();
    runtime::GetApplicationHooks().alert_box = [](const char*) {};
  }
  void TearDown() override {
    choosers::SetChooserBackend(nullptr);
    choosers::SetFileTypeTable({});
    SetQuestionBox(nullptr);
    runtime::GetApplicationHooks() = hooks_;
  }
  ScriptedChooser chooser_;
  ScriptedQuestionBox box_;
  runtime::ApplicationHooks hooks_;
};

TEST_F(ExportHooks, ChooserAndQuestionWithoutInstalledHooks) {
  const std::string long_path = "/tmp/" + std::string(1100, 'x') + ".csv";
  const struct {
    std::string path;
    std::int64_t selected;  // of 3 items
    bool reaches_writer;    // past the chooser: no format table here, so a numbered error
    bool asks;
  } cases[] = {
      {"", 1, false, false},          // Cancel
      {long_path, 1, false, false},   // refused, not cut short
      {"/tmp/out.csv", 1, true, true},
      {"/tmp/out.csv", 3, true, false},  // all selected
      {"/tmp/out.csv", 0, true, false},  // none selected
  };
  for (const auto& c : cases) {
    chooser_.path = c.path;
    chooser_.requests.clear();
    box_.asked.clear();
    box_.answers = {Answer::kYes};
    ItemsDoc doc(3);
    if (c.selected > 0) doc.SelectRange(0, c.selected - 1, 1);
    if (c.reaches_writer)
      EXPECT_THROW(doc.ExportToFile("Export", 122), int) << c.path;
    else
      EXPECT_FALSE(doc.ExportToFile("Export", 122)) << c.path.size();
    ASSERT_EQ(chooser_.requests.size(), 1u);
    const auto& request = chooser_.requests[0];
    EXPECT_EQ(request.title, "Export");
    EXPECT_TRUE(request.save);
    std::vector<int> codes;
    for (const auto& f : request.filters.filters) codes.push_back(f.code);
    const auto offered = exporting::ExportFileTypes();
    EXPECT_EQ(codes, std::vector<int>(offered.begin(), offered.end()));
    EXPECT_EQ(box_.asked, c.asks ? std::vector<std::string>{"Selection Only?"} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace quob::framework::documents
