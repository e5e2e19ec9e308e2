// The project item device.
#include "app/projects/project_device.h"

#include <algorithm>
#include <cstring>

#include "app/projects/quob_project.h"
#include "runtime/errors/error_report.h"

namespace quob::projects {
namespace {

constexpr int kItemNotChanged = 5210;

runtime::UNITDEVICE* MakeDevice() { return new PROJECTDEVICE(); }

}  // namespace

runtime::UnitFileSpec ProjectLocation(QUOBProject* project) {
  runtime::UnitFileSpec spec;
  spec.kind = runtime::kDeviceProject;
  spec.extra = reinterpret_cast<std::intptr_t>(project);
  return spec;
}

void InstallProjectDevices() { runtime::MakeProjectDevice = &MakeDevice; }

void PROJECTDEVICE::OpenOn(QUOBProject* project, std::string bytes, const char* name) {
  content_ = std::move(bytes);
  project_ = project;
  name_ = name != nullptr ? name : "";
  position_ = 0;
  previous_ = 0;
  warned_ = false;
  state_ = 2;
}

int PROJECTDEVICE::OpenIn(const char*, const char* path, const runtime::UnitFileSpec& where, int mode, int) {
  auto* project = reinterpret_cast<QUOBProject*>(static_cast<std::intptr_t>(where.extra));
  const int index = project != nullptr && path != nullptr ? project->FindItem(path, false) : -1;
  if (index < 0) {
    state_ = 0;
    return 0;
  }
  OpenOn(project, project->CopyItemContent(index), project->ItemName(index));
  mode_ = mode;
  // Created or emptied on open, as a file would be; the item itself stays as it was.
  if (mode & runtime::kModeCreate) content_.clear();
  if (mode & runtime::kModeAppend) position_ = Size();
  return state_;
}

bool PROJECTDEVICE::GetFileSpec(runtime::UnitFileSpec* location) {
  if (project_ == nullptr) return false;
  *location = ProjectLocation(project_);
  return true;
}

int PROJECTDEVICE::GetChar(bool) {
  for (;;) {
    if (position_ >= Size() || content_[static_cast<std::size_t>(position_)] == '\0') {
      previous_ = -1;
      return -1;
    }
    const int c = static_cast<unsigned char>(content_[static_cast<std::size_t>(position_++)]);
    if (c == '\n' && previous_ == '\r') {
      previous_ = '\n';
      continue;  // the LF of a CR LF
    }
    previous_ = c;
    return c == '\r' ? '\n' : c;
  }
}

void PROJECTDEVICE::WarnUnchanged() {
  if (warned_) return;
  warned_ = true;
  runtime::ReportWarning(kItemNotChanged, name_.c_str());
}

bool PROJECTDEVICE::WriteText(int type, const char* text) {
  if (type != runtime::kTextPiece || text == nullptr) return true;
  WarnUnchanged();
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '\n') content_ += '\r';
    content_ += *p;
  }
  return true;
}

void PROJECTDEVICE::Rewind() {
  position_ = 0;
  previous_ = 0;
}

int PROJECTDEVICE::Seek(std::int64_t offset, int origin) {
  const std::int64_t base = origin == 1 ? position_ : origin == 2 ? Size() : 0;
  const std::int64_t at = base + offset;
  if (at < 0 || at > Size()) return -1;
  position_ = at;
  return 0;
}

std::size_t PROJECTDEVICE::Read(void* buffer, std::size_t size, std::size_t count) {
  if (size == 0 || position_ >= Size()) return 0;
  const std::size_t remain = static_cast<std::size_t>(Size() - position_);
  const std::size_t n = std::min(count, remain / size);
  std::memcpy(buffer, content_.data() + position_, n * size);
  position_ += static_cast<std::int64_t>(n * size);
  return n;
}

std::size_t PROJECTDEVICE::Write(const void* buffer, std::size_t size, std::size_t count) {
  WarnUnchanged();
  const std::size_t n = size * count;
  const std::size_t at = static_cast<std::size_t>(position_);
  if (content_.size() < at + n) content_.resize(at + n);
  std::memcpy(content_.data() + at, buffer, n);
  position_ += static_cast<std::int64_t>(n);
  return count;
}

}  // namespace quob::projects
