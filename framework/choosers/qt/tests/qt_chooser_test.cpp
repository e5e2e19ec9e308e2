// The file dialog offscreen, a name typed by QTest: an open, a save whose extension
// warns once, and a folder that must exist.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "framework/choosers/file_type_table.h"
#include "framework/choosers/qt/qt_chooser_backend.h"
#include "framework/choosers/tests/chooser_test_support.h"

namespace quob::framework::choosers::qt {
namespace {

namespace fs = std::filesystem;
using testing::Alerts;

// The folder is emptied before use, so a file left by an earlier run cannot satisfy the exists
// check of the save test.
fs::path TestFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path folder = fs::temp_directory_path() / (std::string("quob_") + info->test_suite_name() + "_" + info->name());
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Only kChooseSave is looked at: a save opens with "w", which creates the file, and answers 3;
// anything else opens for reading and answers 1. The tests expect these numbers back from the
// choosers; 0 stands for a failed open.
int WritingOpener(std::FILE*& file, const char* path, int flags) {
  file = std::fopen(path, (flags & kChooseSave) ? "w" : "r");
  return file == nullptr ? 0 : (flags & kChooseSave) ? 3 : 1;
}

// Types each text into the dialog's name field and presses Enter, one after the other;
// after the last the dialog must have closed.
void TypeWhenShown(std::vector<QString> texts, std::vector<bool>* still_open) {
  // The zero timer fires once an event loop runs, which is the dialog's own exec(), so this must
  // be called before the chooser. The texts are copied into the lambda because the parameter is
  // gone by then; still_open is only a pointer and must outlive the dialog.
  QTimer::singleShot(0, [texts, still_open] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    for (const QString& text : texts) {
      edit->selectAll();  // the typed text replaces what the dialog put there
      QTest::keyClicks(edit, text);
      QTest::keyClick(edit, Qt::Key_Return);
      // One entry for each text: true when the accept was refused and the dialog stayed, false
      // when Enter closed it.
      still_open->push_back(dialog->isVisible());
    }
    // Without this a refused last text would leave exec() waiting and the test would hang.
    if (dialog->isVisible()) dialog->reject();
  });
}

class QtChoosers : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFileTypeTable(testing::kRows);
    InstallQtChoosers();
    SetChosenFileOpener(&WritingOpener);
    ResetChooserState();
    Alerts().clear();
    // The old hook has to be read before the next line replaces it, since TearDown puts it back
    // for whatever runs later in the process.
    previous_ = runtime::GetApplicationHooks().alert_box;
    runtime::GetApplicationHooks().alert_box = [](const char* text) { Alerts().push_back(text); };
  }
  void TearDown() override {
    runtime::GetApplicationHooks().alert_box = previous_;
    SetChooserBackend(nullptr);
    SetChosenFileOpener(nullptr);
    SetFileTypeTable({});
  }
  void (*previous_)(const char*) = nullptr;
};

TEST_F(QtChoosers, OpensTheFileTypedIntoTheDialog) {
  const fs::path folder = TestFolder();
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before the dialog lists the folder.
  std::ofstream(folder / "data.txt") << "1\n";
  SetChooserFolder(folder.string());
  std::vector<bool> open;
  TypeWhenShown({QStringLiteral("data.txt")}, &open);
  std::FILE* file = nullptr;
  const int types[] = {2, 1, 0};
  // The 1 is WritingOpener's answer for reading. Type 2 stands first in the list and is the one
  // preselected, so the dialog answers filter 0 and the last chosen type becomes 2.
  EXPECT_EQ(ChooseFileShell(file, "Open data", types, 2, 0), 1);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(CurrentFilePath(), (folder / "data.txt").string());
  EXPECT_EQ(GetLastChosenType(), 2);
  EXPECT_EQ(open, std::vector<bool>{false});
}

TEST_F(QtChoosers, TheClassicSaveWarnsOnceAboutAForeignExtension) {
  const fs::path folder = TestFolder();
  SetChooserFolder(folder.string());
  std::vector<bool> open;
  // The same name is entered twice: xls belongs to row 125, not a text kind, while type 2 is one.
  // The first Enter warns and keeps the dialog open; the second finds the dialog's warned flag set
  // and passes, hence {true, false} and a single alert.
  TypeWhenShown({QStringLiteral("book.xls"), QStringLiteral("book.xls")}, &open);
  std::FILE* file = nullptr;
  const int types[] = {2, 1, 0};
  EXPECT_EQ(ChooseFileClassic(file, "", "Save data", types, 2, kChooseSave | kChooseWrite), 3);
  if (file != nullptr) std::fclose(file);
  EXPECT_EQ(open, (std::vector<bool>{true, false}));
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0], "Check \"Save as type:\".\nExtension xls is non-standard for the type chosen");
  EXPECT_TRUE(fs::exists(folder / "book.xls"));
}

TEST_F(QtChoosers, AMissingFolderKeepsTheFolderChooserOpen) {
  const fs::path folder = TestFolder();
  fs::create_directories(folder / "real");
  std::vector<bool> open;
  TypeWhenShown({QStringLiteral("missing"), QStringLiteral("real")}, &open);
  // The path goes in as the folder to start from and comes out as the choice. Both typed names are
  // relative, so the dialog resolves them against this folder: "missing" fails the folder check,
  // "real" passes.
  std::string path = folder.string();
  EXPECT_TRUE(ChooseFolder(path));
  EXPECT_EQ(path, (folder / "real").string());
  EXPECT_EQ(open, (std::vector<bool>{true, false}));
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0], "Directory does not exist");
}

// The type the user picks from the box (details hidden) is the type written, its extension
// is the one added, and the next chooser starts in that file's folder.
TEST_F(QtChoosers, TheTypePickedIsTheTypeWrittenAndTheFolderIsRemembered) {
  const fs::path folder = TestFolder();
  fs::create_directories(folder / "out");
  const int types[] = {125, 126, 150, 0};
  SetChooserFolder(folder.string());
  // The order matters: only the first round, picked 2, types "out/book" and so moves into the
  // subfolder. The later rounds type a bare "book" and land in "out" only if the folder was
  // remembered.
  for (int picked : {2, 1, 0}) {
    QString shown_folder;
    // Capturing by reference works because ChooseSavePath does not return before the dialog has
    // closed, so the locals of this round are still alive when the lambda runs.
    QTimer::singleShot(0, [&, picked] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      shown_folder = dialog->directory().absolutePath();
      auto* box = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      ASSERT_NE(box, nullptr);
      // Each round passes type 125, the first of the list, so the box starts at 0 whatever the
      // round before picked.
      EXPECT_EQ(box->currentIndex(), 0);
      // Setting the index changes the default extension through currentIndexChanged, but activated
      // comes only from a user's action, so it is emitted by hand to apply the filter. For picked
      // 0 the index does not change, and xls comes from the extension the dialog set when it was
      // built.
      box->setCurrentIndex(picked);
      emit box->activated(picked);
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      edit->selectAll();
      QTest::keyClicks(edit, picked == 2 ? "out/book" : "book");
      QTest::keyClick(edit, Qt::Key_Return);
      if (dialog->isVisible()) dialog->reject();
    });
    int type = 125;
    std::string path;
    ASSERT_TRUE(ChooseSavePath("Export", types, type, path, 1023));
    const char* extension = picked == 2 ? "rtf" : picked == 1 ? "xlsx" : "xls";
    EXPECT_EQ(type, types[picked]);
    EXPECT_EQ(path, (folder / "out" / (std::string("book.") + extension)).string());
    EXPECT_EQ(shown_folder.toStdString(), (picked == 2 ? folder : folder / "out").string());
  }
}

}  // namespace
}  // namespace quob::framework::choosers::qt
