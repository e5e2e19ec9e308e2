// The Qt clipboard.
#include "framework/clipboard/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "framework/code_page_1252.h"

namespace quob::framework::clipboard::qt {

namespace {
constexpr std::string_view kText = "text/plain";

QString MimeName(std::string_view mime) { return QString::fromLatin1(mime.data(), static_cast<qsizetype>(mime.size())); }

QString UnicodeOf(std::string_view bytes) {
  const std::u16string wide = ToWide(bytes);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string BytesOf(const QString& text) {
  return ToNarrow(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

// Copies every format of the source into a new QMimeData.
std::unique_ptr<QMimeData> CopyOf(const QMimeData* source) {
  auto copy = std::make_unique<QMimeData>();
  if (source == nullptr) return copy;
  for (const QString& format : source->formats()) copy->setData(format, source->data(format));
  return copy;
}
}  // namespace

QtClipboard::QtClipboard() = default;
QtClipboard::~QtClipboard() = default;

bool QtClipboard::Open(bool empty_first) {
  QClipboard* system = QGuiApplication::clipboard();
  if (system == nullptr) return false;
  pending_ = empty_first ? std::make_unique<QMimeData>() : CopyOf(system->mimeData());
  return true;
}

void QtClipboard::Close() {
  if (!pending_) return;
  if (QClipboard* system = QGuiApplication::clipboard()) system->setMimeData(pending_.release());
  pending_.reset();
}

bool QtClipboard::Put(std::string_view mime, std::string_view bytes) {
  if (!pending_) return false;
  if (mime == kText) {
    pending_->setText(UnicodeOf(bytes));
  } else {
    pending_->setData(MimeName(mime), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  }
  return true;
}

bool QtClipboard::Has(std::string_view mime) const {
  const QMimeData* data = pending_ ? pending_.get() : QGuiApplication::clipboard()->mimeData();
  return data != nullptr && data->hasFormat(MimeName(mime));
}

std::optional<std::string> QtClipboard::Get(std::string_view mime) const {
  const QMimeData* data = pending_ ? pending_.get() : QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasFormat(MimeName(mime))) return std::nullopt;
  if (mime == kText) return BytesOf(data->text());
  const QByteArray bytes = data->data(MimeName(mime));
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace quob::framework::clipboard::qt
