// The project run's output device.
#include "app/projects/item_output_device.h"

#include "framework/application.h"
#include "framework/ui_request.h"
#include "runtime/settings/settings_table.h"

namespace quob::projects {
namespace {

constexpr std::size_t kHandOverBytes = 5000;

}  // namespace

ItemOutputDevice::ItemOutputDevice(std::shared_ptr<editor::IEditor> editor) : editor_(std::move(editor)) {
  mode_ = runtime::kModeWrite | runtime::kModeCreate;
  buffer_.reserve(kHandOverBytes);
}

ItemOutputDevice::~ItemOutputDevice() { Flush(); }

bool ItemOutputDevice::WriteText(int type, const char* text) {
  if (type != runtime::kTextPiece || text == nullptr) return true;
  buffer_ += text;
  // As in the program windows: with BUFFEROUT the text goes over in pieces of 5000 bytes
  // (and at the end), without it line by line.
  if (runtime::Settings().buffer_out == 0 || buffer_.size() >= kHandOverBytes) Flush();
  return true;
}

void ItemOutputDevice::Flush() {
  if (buffer_.empty() || !editor_) return;
  auto work = [this] { editor_->AppendText(buffer_); };
  // Without an application (tests of one thread, batch runs) the document is appended to here.
  if (framework::EApplication::Current() == nullptr) work();
  else framework::SendUiRequest({work, framework::UiRequestMode::kBlocking});
  buffer_.clear();
}

}  // namespace quob::projects
