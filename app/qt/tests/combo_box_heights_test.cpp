// The drop-down lists of three dialogs whose descriptions give them the height of their
// dropped list (the new program file, the series list's contents and the procedure
// updates): offscreen, each closed box is one line tall and covers no other item; under an
// X server (testing/run_screenshot_test.sh) each dialog is also saved with its items'
// rectangles for probe_combo_boxes_screenshot.py.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/projects/project_dialogs.h"
#include "datawindows/dialogs/contents_dialog.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "framework/dialogs/dialog_metrics.h"
#include "framework/dialogs/edialog.h"
#include "framework/dialogs/qt/dialog_font.h"
#include "framework/dialogs/qt/qt_dialog_host.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"
#include "services/updater/proc_update_dialog.h"

namespace quob::app::qt {
namespace {

namespace fd = framework::dialogs;
using fd::qt::QtDialogHost;

// A dialog of the registered description with its drop-down lists filled.
class FilledDialog : public fd::EDialog {
 public:
  FilledDialog(const char* name, int items, std::vector<std::pair<int, const char*>> lists)
      : EDialog(std::string(name), items), lists_(std::move(lists)) {}
  void OnInit() override {
    for (const auto& [item, lines] : lists_) {
      AddComboLines(item, lines);
      SetComboSelection(item, 0);
    }
  }

 private:
  std::vector<std::pair<int, const char*>> lists_;
};

std::string Box(const QRect& r) {
  return "[" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " + std::to_string(r.width()) + ", " +
         std::to_string(r.height()) + "]";
}

struct Case {
  const char* name;
  int items;
  std::vector<std::pair<int, const char*>> lists;
  const char* picture;
};

// Runs the dialog, checks its drop-down lists against the other items and, under an X
// server, saves its picture and rectangles: "combos" (closed box and the described
// rectangle of each list) and "items" (every other item).
void CheckDialog(const Case& c, const char* out) {
  const std::optional<fd::DialogTemplate> layout = fd::LoadDialogTemplate(c.name);
  ASSERT_TRUE(layout.has_value()) << c.name;
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* host = dynamic_cast<QtDialogHost*>(QApplication::activeModalWidget());
    ASSERT_NE(host, nullptr);
    shown = true;
    const int line = fd::DialogUnitsToPixelsY(14);
    std::string combos, others;
    for (const fd::DialogItemTemplate& item : layout->items) {
      QWidget* w = host->ControlWidget(item.id);
      ASSERT_NE(w, nullptr);
      if (qobject_cast<QComboBox*>(w) == nullptr) {
        others += (others.empty() ? "" : ", ") + Box(w->geometry());
        continue;
      }
      const QRect described(fd::DialogUnitsToPixelsX(item.rect.left), fd::DialogUnitsToPixelsY(item.rect.top),
                            fd::DialogUnitsToPixelsX(item.rect.right) - fd::DialogUnitsToPixelsX(item.rect.left),
                            fd::DialogUnitsToPixelsY(item.rect.bottom) - fd::DialogUnitsToPixelsY(item.rect.top));
      EXPECT_EQ(w->geometry().topLeft(), described.topLeft()) << c.name << " " << item.id;
      EXPECT_EQ(w->width(), described.width()) << c.name << " " << item.id;
      EXPECT_LE(w->height(), line) << c.name << " " << item.id;
      for (const fd::DialogItemTemplate& other : layout->items) {
        if (other.id == item.id) continue;
        EXPECT_FALSE(w->geometry().intersects(host->ControlWidget(other.id)->geometry()))
            << c.name << ": the list " << item.id << " covers item " << other.id;
      }
      // The rest of the described height is the dropped list's: several rows in each of these.
      auto* combo = qobject_cast<QComboBox*>(w);
      const int rows = (described.height() - w->height()) / combo->fontMetrics().height();
      EXPECT_GE(rows, 3) << c.name << " " << item.id;
      EXPECT_EQ(combo->maxVisibleItems(), rows) << c.name << " " << item.id;
      combos += std::string(combos.empty() ? "" : ", ") + "{\"closed\": " + Box(w->geometry()) +
                ", \"described\": " + Box(described) + "}";
    }
    if (out != nullptr) {
      const std::string dir = out;
      QTest::qWait(200);
      host->grab().save(QString::fromStdString(dir + "/" + c.picture + ".png"));
      std::ofstream(dir + "/" + c.picture + ".json") << "{\"size\": [" << host->width() << ", " << host->height()
                                                    << "], \"combos\": [" << combos << "], \"items\": [" << others
                                                    << "]}\n";
    }
    qobject_cast<QPushButton*>(host->ControlWidget(2))->click();
  });
  FilledDialog dialog(c.name, c.items, c.lists);
  dialog.RunModal();
  EXPECT_TRUE(shown) << c.name;
}

TEST(ComboBoxHeights, ClosedListsAreOneLineAndCoverNoItem) {
  const char* out = std::getenv("QUOB_SCREENSHOT_DIR");
  fd::qt::SetDialogFontAliasFile(QUOB_BIN_DIR "/quob-dialog-fonts.conf");
  fd::qt::InstallQtDialogs(nullptr);
  projects::RegisterProjectDialogDescriptions();
  datawindows::RegisterContentsDescription();
  services::updater::RegisterProcUpdateDescription();
  const Case cases[] = {
      {"WizProjectDialog", 8, {{8, "Single Data File (not QUOB format)\nMultiple Files\nNo data needed"}}, "combo_new_program"},
      {"ContentsDialog",
       15,
       {{9, "All\nMonthly\nQuarterly\nAnnual\nDaily\nWeekly"}, {15, "None\nName\nFrequency\nComments"}},
       "combo_contents"},
      {"ProcUpdateDialog", 6, {{6, "/home/user/procedures"}}, "combo_procedures"},
  };
  for (const Case& c : cases) CheckDialog(c, out);
  fd::SetDialogRunner(nullptr);
  fd::ResetDialogFontMetrics();
}

}  // namespace
}  // namespace quob::app::qt
