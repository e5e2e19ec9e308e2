// Requests through libcurl into a growable buffer, and the block, line and character readers.
#include "runtime/units/web_page.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "runtime/application_hooks.h"
#include "runtime/settings/settings_table.h"
#include "runtime/units/curl_library.h"
#include "runtime/units/web_address.h"

namespace quob::runtime {

namespace {

// The library's global state: set up by the first page, released by the last. Pages are
// made only once the library is loaded.
std::mutex g_global_mutex;
int g_page_count = 0;

const CurlLibrary& Curl() { return *LoadCurlLibrary(nullptr); }

void AcquireCurl() {
  std::lock_guard<std::mutex> lock(g_global_mutex);
  if (g_page_count++ == 0) Curl().global_init(CURL_GLOBAL_ALL);
}

void ReleaseCurl() {
  std::lock_guard<std::mutex> lock(g_global_mutex);
  if (--g_page_count == 0) Curl().global_cleanup();
}

std::string EncodeBlanks(const char* url) {
  std::string encoded;
  for (const char* p = url; *p != '\0'; ++p) {
    if (*p == ' ') encoded += "%20";
    else encoded += *p;
  }
  return encoded;
}

}  // namespace

// The libcurl callbacks; errors raised inside them are kept and raised again after the
// transfer, since nothing may unwind through the library.
struct WebPageCallbacks {
  static std::size_t Append(char* data, std::size_t size, std::size_t count, void* user) {
    auto* page = static_cast<WebPage*>(user);
    std::size_t n = size * count;
    try {
      if (n > 0 && page->buffer_->AppendBytes(data, n) == nullptr) return 0;
    } catch (int number) {
      page->pending_error_ = number;
      return 0;
    }
    return n;
  }
  static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* page = static_cast<WebPage*>(user);
    try {
      PumpMessages(1);
    } catch (int number) {
      page->pending_error_ = number;
      return 1;
    }
    return 0;
  }
};

WebPage::WebPage() {
  buffer_ = new ELockedHandle(1);
  buffer_->SetGrowthStep(kWebBufferStep);
  buffer_->Grow(kWebBufferStep);
  buffer_->SetCount(0);
  std::string reason;
  if (LoadCurlLibrary(&reason) == nullptr) {
    // Every request then fails with the reason as its text.
    std::snprintf(error_text, sizeof error_text, "%s", reason.c_str());
    return;
  }
  AcquireCurl();
  easy_ = Curl().easy_init();
}

WebPage::~WebPage() {
  if (LoadCurlLibrary(nullptr) != nullptr) {
    if (easy_ != nullptr) Curl().easy_cleanup(static_cast<CURL*>(easy_));
    ReleaseCurl();
  }
  delete buffer_;
}

const unsigned char* WebPage::Data() const { return static_cast<const unsigned char*>(buffer_->Data()); }

// Runs the prepared transfer; on failure shows the alert unless quiet.
bool WebPage::Perform(const char* shown_url, bool quiet, bool retry_ipv4) {
  CURL* easy = static_cast<CURL*>(easy_);
  pending_error_ = -1;
  error_text[0] = '\0';
  CURLcode result = Curl().easy_perform(easy);
  if (result == CURLE_COULDNT_RESOLVE_HOST && retry_ipv4 && pending_error_ < 0) {
    Curl().easy_setopt(easy, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
    buffer_->SetCount(0);
    result = Curl().easy_perform(easy);
  }
  if (pending_error_ >= 0) {
    buffer_->SetCount(0);
    throw pending_error_;
  }
  if (result == CURLE_OK) {
    data_length = static_cast<std::int64_t>(buffer_->Count());
    block_position = -1;
    block_size = 0;
    read_position = 0;
    character_count = 0;
    return true;
  }
  return Fail(shown_url, quiet);
}

bool WebPage::Fail(const char* shown_url, bool quiet) {
  if (!quiet) {
    // The service key never reaches the alert, whatever the address or the library says.
    std::string message = MaskSecrets(std::string("Can't Open Page ") + shown_url + "\n" + error_text);
    if (message.size() > 254) message.resize(254);
    AlertBox(message.c_str());
  }
  return false;
}

// Options every request sets: verification on, the receive buffer, redirections, failure
// on an HTTP status of 400 or more, the transfer callback.
static void SetCommonOptions(CURL* easy, WebPage* page, char* error_text, bool https_only) {
  Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebPageCallbacks::Append);
  Curl().easy_setopt(easy, CURLOPT_WRITEDATA, page);
  Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  Curl().easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, error_text);
  Curl().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &WebPageCallbacks::Progress);
  Curl().easy_setopt(easy, CURLOPT_XFERINFODATA, page);
  Curl().easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  Curl().easy_setopt(easy, CURLOPT_HEADERDATA, nullptr);
  Curl().easy_setopt(easy, CURLOPT_NOBODY, 0L);
  // WEBCAFILE replaces the system's store of authorities; empty keeps the library's own.
  if (const char* ca_file = Settings().web_ca_file; ca_file[0] != '\0') Curl().easy_setopt(easy, CURLOPT_CAINFO, ca_file);
  const char* allowed = https_only ? "https" : "http,https,ftp,ftps,sftp,file";
  Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, allowed);
  Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, https_only ? "https" : "http,https,ftp,ftps");
}

bool WebPage::Get(const char* url, bool quiet) {
  buffer_->SetCount(0);
  data_length = 0;
  if (easy_ == nullptr) return Fail(url, quiet);
  CURL* easy = static_cast<CURL*>(easy_);
  std::string request = EncodeBlanks(url);
  SetCommonOptions(easy, this, error_text, https_only_);
  Curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
  Curl().easy_setopt(easy, CURLOPT_URL, request.c_str());
  return Perform(url, quiet, true);
}

bool WebPage::Post(const char* url, const char* header, const char* fields, bool quiet) {
  buffer_->SetCount(0);
  data_length = 0;
  if (easy_ == nullptr) return Fail(url, quiet);
  CURL* easy = static_cast<CURL*>(easy_);
  SetCommonOptions(easy, this, error_text, https_only_);
  Curl().easy_setopt(easy, CURLOPT_URL, url);
  Curl().easy_setopt(easy, CURLOPT_POST, 1L);
  Curl().easy_setopt(easy, CURLOPT_POSTFIELDS, fields);
  Curl().easy_setopt(easy, CURLOPT_BUFFERSIZE, 65536L);
  curl_slist* headers = header != nullptr ? Curl().slist_append(nullptr, header) : nullptr;
  Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  struct ListGuard {
    curl_slist* list;
    CURL* easy;
    ~ListGuard() {
      Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
      Curl().slist_free_all(list);
    }
  } guard{headers, easy};
  return Perform(url, quiet, false);
}

std::int64_t WebPage::ReadBlock(void* destination, std::int64_t n) {
  std::int64_t left = data_length - read_position;
  if (left <= 0 || n <= 0) return 0;
  std::int64_t k = n < left ? n : left;
  std::memcpy(destination, Data() + read_position, static_cast<std::size_t>(k));
  read_position += k;
  character_count = read_position;
  return k;
}

bool WebPage::RefillBlock() {
  if (block_position >= 0 && block_position < block_size) return true;
  std::int64_t count = character_count;
  block_size = ReadBlock(block, kWebBlockSize);
  character_count = count;
  block_position = 0;
  return block_size > 0;
}

char* WebPage::ReadLine(char* destination, int m) {
  int stored = 0;
  while (stored < m) {
    if (!RefillBlock()) {
      // The end of the reply: a last line without a line feed is still a line.
      destination[stored] = '\0';
      return stored > 0 ? destination : nullptr;
    }
    char c = block[block_position++];
    ++character_count;
    if (c == '\r') continue;
    destination[stored++] = c;
    if (c == '\n') break;
  }
  destination[stored] = '\0';
  return destination;
}

int WebPage::GetChar() {
  for (;;) {
    if (!RefillBlock()) return -1;
    unsigned char c = static_cast<unsigned char>(block[block_position++]);
    ++character_count;
    if (c != '\r') return c;
  }
}

EThread* GetThreadProgress(EThreadManager*) { return EThreadManager::FindCallingThread(); }

}  // namespace quob::runtime
