// The URL device over a downloaded page.
#include "runtime/units/url_device.h"

#include <algorithm>

#include <strings.h>

#include <cstring>

#include "runtime/errors/error_report.h"
#include "runtime/file_utils.h"
#include "runtime/units/web_page.h"

namespace quob::runtime {

// Serves a unit from a page that is downloaded whole during Open and held in target_. OpenIn turns
// a relative name into a full one and passes it to Open, which refuses program text without HTTPS.
// Character input goes through the page's own GetChar, while Read, Seek and Tell work on its
// positions and need no further download.
bool IsSecureURL(const char* address) {
  return address != nullptr && strncasecmp(address, "https://", 8) == 0;
}

URLDEVICE::~URLDEVICE() { delete Page(); }

int URLDEVICE::Open(const char*, const char* address, int open_mode, int) {
  // The old page goes first, so a refused or failed open leaves the device closed.
  Close();
  // Both bits are required: 0x500 marks program text, 0x400 alone does not.
  bool program_text = (open_mode & kModeProgramSource) == kModeProgramSource;
  if (program_text && !IsSecureURL(address)) {
    ReportError(1856, address);
    return state_ = 0;
  }
  auto* page = new WebPage();
  page->RestrictToHttps(program_text);
  bool fetched = false;
  try {
    fetched = page->Get(address, false);
  } catch (...) {
    // The page belongs to this function until SetTarget, so an exception must release it here.
    delete page;
    throw;
  }
  if (!fetched) {
    delete page;
    return state_ = 0;
  }
  SetTarget(page);
  mode_ = open_mode;
  return state_ = 2;
}

int URLDEVICE::OpenIn(const char* title, const char* address, const UnitFileSpec& where,
                      int open_mode, int file_type) {
  // A whole address ("https://host/file") stands as it is; a relative name is read from
  // the folder of the source that asks for it.
  if (address != nullptr && std::strstr(address, "://") != nullptr) return Open(title, address, open_mode, file_type);
  char joined[kUnitPathSize] = "";
  const char* folder = where.folder[0] != '\0' ? where.folder : nullptr;
  JoinPath(address, folder, joined, 1, sizeof joined);
  return Open(title, joined, open_mode, file_type);
}

int URLDEVICE::GetChar(bool) { return Page() != nullptr ? Page()->GetChar() : -1; }

void URLDEVICE::Close() {
  delete Page();
  // Clearing the pointer lets a second Close, or the destructor, delete null harmlessly.
  target_ = nullptr;
  state_ = 0;
}

void URLDEVICE::Rewind() {
  if (WebPage* page = Page()) {
    page->read_position = page->character_count = 0;
    page->block_position = -1;
  }
}

int URLDEVICE::Seek(std::int64_t offset, int whence) {
  WebPage* page = Page();
  if (page == nullptr) return -1;
  std::int64_t position;
  switch (whence) {
    case 0: position = offset; break;
    case 1: position = page->character_count + offset; break;
    case 2: position = page->data_length; break;
    default: return -1;
  }
  // A position equal to data_length is valid and means the end of the page.
  if (position < 0 || position > page->data_length) return -1;
  page->read_position = page->character_count = position;
  page->block_position = -1;
  return 0;
}

std::size_t URLDEVICE::Read(void* buffer, std::size_t size, std::size_t count) {
  WebPage* page = Page();
  if (page == nullptr) return 0;
  // Also keeps the division by size below from dividing by zero.
  if (size == 0) return 0;
  // As fread: the whole items that are left, so that the end of a page is read too.
  const std::size_t left = static_cast<std::size_t>(std::max<std::int64_t>(0, page->data_length - page->read_position));
  // With 10 bytes left, size 4 and count 5, this gives 2 items; 8 bytes are copied and 2 stay
  // unread. Dividing first avoids an overflow of size times count.
  const std::size_t items = std::min(count, left / size);
  const auto n = static_cast<std::int64_t>(items * size);
  if (n > 0) std::memcpy(buffer, page->Data() + page->read_position, static_cast<std::size_t>(n));
  page->read_position += n;
  page->character_count += n;
  return items;
}

std::int64_t URLDEVICE::Tell() { return Page() != nullptr ? Page()->character_count : 0; }
std::int64_t URLDEVICE::Size() { return Page() != nullptr ? Page()->data_length : 0; }

}  // namespace quob::runtime
