// Reading a downloaded reply into TinyXML.
#include "services/news/tixml_url_document.h"

#include <string>
#include <vector>

namespace quob::services::news {

// A negative or zero result from the page becomes 0, which is what ends the loop in ParseDownload.
std::size_t TiXmlURLDocument::ReadBytes(void* destination, std::size_t size, std::size_t count) {
  const std::int64_t got = page_->ReadBlock(destination, static_cast<std::int64_t>(size * count));
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void AppendNormalised(std::string& text, const char* chunk, std::size_t n, bool& pending_cr) {
  for (std::size_t i = 0; i < n; ++i) {
    const char c = chunk[i];
    if (pending_cr) {
      pending_cr = false;
      if (c == '\n') continue;  // the LF of a CR LF split across chunks
    }
    // The line feed is written at the CR, without waiting for the next byte, so a CR that ends the
    // reply still counts.
    if (c == '\r') {
      text += '\n';
      pending_cr = true;
    } else {
      text += c;
    }
  }
}

bool TiXmlURLDocument::ParseDownload() {
  std::string text;
  std::vector<char> buffer(kNewsChunkSize + 1);
  bool pending_cr = false;
  for (std::size_t n; (n = ReadBytes(buffer.data(), 1, kNewsChunkSize)) > 0;) AppendNormalised(text, buffer.data(), n, pending_cr);
  // Parse adds nodes to the document, so an earlier result must go first. An empty reply is an
  // error to TinyXML and gives false.
  Clear();
  Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
  return !Error();
}

}  // namespace quob::services::news
