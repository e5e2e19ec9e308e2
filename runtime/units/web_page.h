// One HTTP or HTTPS request on libcurl with its whole reply kept in memory, read as blocks,
// lines or characters; opening an address in the browser; the calling thread's progress state.
#pragma once
#include <cstdint>

#include "runtime/memory/memory_handle.h"
#include "runtime/thread_manager.h"

namespace quob::runtime {

inline constexpr std::int64_t kWebBlockSize = 4096;
inline constexpr std::size_t kWebErrorSize = 256;   //!< libcurl's error buffer
inline constexpr std::size_t kWebBufferStep = 65536;

//! A page fetched with GET or POST; peer and host certificates are always verified.
class WebPage {
 public:
  WebPage();
  ~WebPage();
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  //! A plain GET (blanks sent as "%20"); true when the whole reply was received. Unless
  //! quiet, a failure shows "Can't Open Page %s\n%s" with the service key masked.
  bool Get(const char* url, bool quiet);
  //! A POST of the fields with an optional extra header line; the address is sent unchanged.
  bool Post(const char* url, const char* header, const char* fields, bool quiet);
  //! Copies up to n bytes of the reply; 0 at its end.
  std::int64_t ReadBlock(void* destination, std::int64_t n);
  //! The next line (at most m characters, carriage returns dropped, line feed kept) into
  //! m + 1 bytes; null at the end (a last line without a line feed is returned as it is).
  char* ReadLine(char* destination, int m);
  //! The next byte as 0..255 (carriage returns skipped), -1 at the end.
  int GetChar();
  //! Allows only HTTPS, for the request and every redirection (program text).
  void RestrictToHttps(bool on) { https_only_ = on; }
  //! The received bytes (data length of them).
  const unsigned char* Data() const;

  char block[kWebBlockSize] = {};
  char error_text[kWebErrorSize] = {};
  std::int64_t block_size = 0;
  std::int64_t block_position = 0;   //!< -1 when the block must be refilled
  std::int64_t data_length = 0;
  std::int64_t read_position = 0;    //!< offset of the next byte not yet moved out
  std::int64_t character_count = 0;  //!< offset of the next byte the line readers take

 private:
  bool Perform(const char* shown_url, bool quiet, bool retry_ipv4);
  bool Fail(const char* shown_url, bool quiet);
  bool RefillBlock();
  void* easy_ = nullptr;             // the libcurl easy handle
  ELockedHandle* buffer_ = nullptr;  // the receive buffer
  bool https_only_ = false;
  int pending_error_ = -1;           // an error number raised inside a libcurl callback
  friend struct WebPageCallbacks;
};

//! Hands an address to the user's web browser (xdg-open, run without a shell); false
//! after warning 1857 when it cannot be started.
bool OpenInBrowser(const char* address);

//! The calling thread's context (its progress state), or null for an unregistered thread.
EThread* GetThreadProgress(EThreadManager* manager);

}  // namespace quob::runtime
