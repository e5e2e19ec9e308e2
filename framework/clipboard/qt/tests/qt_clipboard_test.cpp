// The Qt clipboard offscreen: the formats put between Open and Close reach QClipboard's
// mime data together, text/plain converted from code page 1252, and read back unchanged.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "framework/clipboard/clipboard.h"
#include "framework/clipboard/clipboard_operations.h"
#include "framework/clipboard/qt/qt_clipboard.h"

namespace quob::framework::clipboard::qt {
namespace {

TEST(QtClipboardTest, PublishesEveryFormatAtCloseAndReadsThemBack) {
  QtClipboard clipboard;
  SetClipboard(&clipboard);
  ASSERT_TRUE(ClipboardOpen(true));
  EXPECT_TRUE(SetClipboardText("caf\xE9 \x80"));  // e-acute and the euro sign in 1252
  EXPECT_TRUE(ClipboardPutFormat(10, "a,b\r\n"));
  EXPECT_TRUE(ClipboardPutFormat(7, "<t>"));
  ClipboardClose();
  SetClipboard(nullptr);

  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text(), QString::fromUtf8("caf\u00e9 \u20ac"));
  EXPECT_EQ(data->data("text/csv"), QByteArray("a,b\r\n"));
  EXPECT_EQ(data->data("text/html"), QByteArray("<html><t></html>"));
  EXPECT_EQ(*clipboard.Get("text/plain"), "caf\xE9 \x80");
  EXPECT_TRUE(clipboard.Has("text/csv"));
  EXPECT_FALSE(clipboard.Has("text/rtf"));
}

}  // namespace
}  // namespace quob::framework::clipboard::qt
