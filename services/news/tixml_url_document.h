// An XML document whose text is downloaded: TinyXML over a web page's reply.
#pragma once
#include <tinyxml.h>

#include <cstddef>
#include <memory>

#include "runtime/units/web_page.h"

namespace quob::services::news {

inline constexpr std::size_t kNewsChunkSize = 31999;  //!< bytes moved out of the reply at a time

//! A TinyXML document with its own page; Get the address on Page(), then ParseDownload.
class TiXmlURLDocument : public TiXmlDocument {
 public:
  TiXmlURLDocument() : page_(std::make_unique<runtime::WebPage>()) {}
  runtime::WebPage& Page() { return *page_; }
  //! Copies up to size x count bytes of the reply; how many were copied.
  std::size_t ReadBytes(void* destination, std::size_t size, std::size_t count);
  //! Reads the whole reply in chunks, CR LF and lone CR made LF, and parses it once; true
  //! when it parsed without error.
  bool ParseDownload();

 private:
  std::unique_ptr<runtime::WebPage> page_;
};

//! Appends a chunk with its line ends made line feeds; a CR that ends one chunk and an LF
//! that begins the next make one line end (pending_cr carries the CR over).
void AppendNormalised(std::string& text, const char* chunk, std::size_t n, bool& pending_cr);

}  // namespace quob::services::news
