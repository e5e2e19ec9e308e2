// The save prompt through the Qt question box offscreen, each button pressed by QTest, and
// the wait cursor as the override cursor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "framework/cursor_hook.h"
#include "framework/document.h"
#include "framework/qt/message_question_box.h"

namespace quob::framework::qt {
namespace {

struct PromptDocument : EDocument {
  bool Save() override {
    ++saves;
    return true;
  }
  void DiscardChanges() override { ++discards; }
  int saves = 0, discards = 0;
};

// Presses the button of the modal box once it is shown; text receives the box's text.
void PressWhenShown(QMessageBox::StandardButton button, QString* text, QString* caption) {
  QTimer::singleShot(0, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    *text = box->text();
    *caption = box->windowTitle();
    if (button == QMessageBox::Escape) {
      QTest::keyClick(box, Qt::Key_Escape);
    } else {
      QTest::mouseClick(box->button(button), Qt::LeftButton);
    }
  });
}

TEST(MessageQuestionBox, SavePromptButtons) {
  MessageQuestionBox box;
  SetQuestionBox(&box);
  const struct {
    QMessageBox::StandardButton press;
    bool closes;
    int saves, discards;
  } cases[] = {
      {QMessageBox::Yes, true, 1, 0},
      {QMessageBox::No, true, 0, 1},
      {QMessageBox::Cancel, false, 0, 0},
      {QMessageBox::Escape, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.press));
    PromptDocument doc;
    doc.SetTitle("Program1");
    QString text, caption;
    PressWhenShown(c.press, &text, &caption);
    EXPECT_EQ(doc.CloseWithPrompt(true), c.closes);
    EXPECT_EQ(text, QStringLiteral("Program1\nSave Changes Before Close?"));
    EXPECT_EQ(caption, QStringLiteral("Alert"));
    EXPECT_EQ(doc.saves, c.saves);
    EXPECT_EQ(doc.discards, c.discards);
  }
  SetQuestionBox(nullptr);
}

TEST(MessageQuestionBox, WaitCursorIsTheOverrideCursor) {
  InstallOverrideCursorHook();
  EDocument doc;
  doc.WaitCursor();
  doc.WaitCursor();  // twice still one override
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  doc.ArrowCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  SetCursorHook({});
}

}  // namespace
}  // namespace quob::framework::qt
