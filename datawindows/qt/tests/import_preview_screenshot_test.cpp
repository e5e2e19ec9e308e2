// The spreadsheet import dialog with its preview shown in a Qt dialog on a real X server
// (testing/run_screenshot_test.sh starts one): the preview table's cells of a small CSV,
// kept for a person and probed by probe_import_preview.py with the table's place beside
// it; skipped elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "datafiles/reader_factory.h"
#include "datafiles/table_reader.h"
#include "datawindows/dialogs/data_preview_table.h"
#include "datawindows/dialogs/import_dialog.h"
#include "framework/dialogs/dialog_descriptions.h"
#include "framework/dialogs/qt/dialog_font.h"
#include "framework/dialogs/qt/qt_dialog_host.h"
#include "framework/dialogs/qt/qt_dialog_runner.h"
#include "framework/table/qt/dialog_table_widget.h"
#include "runtime/units/unit.h"

namespace quob::datawindows::qt {
namespace {

// Writes a small CSV into the folder named by QUOB_SCREENSHOT_DIR, reads it through a table reader
// on an open unit and hands that reader to the dialog, so the preview is filled from a file and
// not from made-up cells. The font file, the controls and the dialog description are set up before
// the layout is loaded and the host is built from it. The picture and a JSON file with the table's
// rectangle stay in the folder, and the CSV is removed at the end.
TEST(ImportPreviewScreenshot, ASmallSheetInThePreview) {
  const char* folder = std::getenv("QUOB_SCREENSHOT_DIR");
  if (folder == nullptr) GTEST_SKIP() << "runs under testing/run_screenshot_test.sh";
  const std::string out = folder;
  framework::dialogs::qt::SetDialogFontAliasFile(QUOB_BIN_DIR "/quob-dialog-fonts.conf");
  framework::dialogs::qt::InstallQtDialogs(nullptr);
  framework::table::qt::InstallTableControls();
  RegisterImportDescription();
  const std::string path = out + "/import_preview.csv";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before OpenDevice opens it.
  std::ofstream(path) << "DATE,GDP,CPI,M1\n2000:1,101.5,1.00,1000\n2000:2,102.25,1.01,990\n2000:3,103.0,1.03,985\n";
  std::unique_ptr<datafiles::EBaseRead> base(datafiles::CreateDataReader(122));
  // The cast gives null if the factory returns a reader of another kind; base keeps the ownership
  // either way.
  auto* reader = dynamic_cast<datafiles::ETableRead*>(base.get());
  ASSERT_NE(reader, nullptr);
  runtime::UNIT unit("Data Import");
  ASSERT_TRUE(unit.OpenDevice(nullptr, path.c_str(), 0, 122));
  reader->SetUnit(&unit);
  ASSERT_TRUE(reader->Reload());
  ImportDialogClass dialog(*reader);
  const std::optional<framework::dialogs::DialogTemplate> layout = framework::dialogs::LoadDialogTemplate("ImportDialog");
  ASSERT_TRUE(layout.has_value());
  framework::dialogs::qt::QtDialogHost host(dialog, *layout, nullptr);
  dialog.Initialize(&host);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  dialog.Command(1034, 0);  // Show Preview
  // The wait keeps the event loop running, so the preview can be laid out and painted before the
  // grab.
  QTest::qWait(300);
  QApplication::processEvents();
  ASSERT_NE(dialog.Preview(), nullptr);
  host.grab().save(QString::fromStdString(out + "/import_preview.png"));
  QWidget* table = host.ItemWidget(36);
  ASSERT_NE(table, nullptr);
  // The picture's origin is the host's top-left corner, while the table's own x() and y() count
  // from its direct parent, so the corner is mapped into the host first.
  const QPoint at = table->mapTo(&host, QPoint(0, 0));
  std::ofstream meta(out + "/import_preview.json");
  meta << "{\"table\": [" << at.x() << ", " << at.y() << ", " << table->width() << ", " << table->height()
       << "], \"dialog\": [" << host.width() << ", " << host.height() << "]}\n";
  meta.close();
  dialog.Command(2, 0);
  unit.Close();
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace quob::datawindows::qt
