#include "app/graphwindows/qt/graph_frame_document.h"

#include "app/graphwindows/qt/graph_copy.h"
#include "app/graphwindows/qt/graph_window_widget.h"
#include "framework/clipboard/clipboard.h"

namespace quob::graphwindows {

bool GraphFrameDocument::Close() {
  if (!CloseRequest()) return false;
  closing = true;
  documents_.Close(&window_);
  return true;
}

void GraphFrameDocument::Copy() {
  const int width = widget_ != nullptr ? widget_->width() : 576;
  const int height = widget_ != nullptr ? widget_->height() : 432;
  std::unique_ptr<QMimeData> data;
  documents_.PlayIfComplete(window_, [&](graphics::GraphSource& source) {
    data = GraphClipboardData(source, width, height);
  });
  if (data == nullptr) return;
  // Both forms in one clipboard content, through the installed clipboard.
  framework::clipboard::Clipboard& clipboard = framework::clipboard::InstalledClipboard();
  if (!clipboard.Open(true)) return;
  for (const char* mime : {"image/png", "image/emf"}) {
    const QByteArray bytes = data->data(mime);
    clipboard.Put(mime, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  }
  clipboard.Close();
}

}  // namespace quob::graphwindows
