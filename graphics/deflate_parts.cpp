// Deflating parts of a text on worker threads, each part a stream of its own ended by a
// sync flush, and the CRC-32 of the parts combined in order.
#include "graphics/deflate_parts.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/processor_count.h"

namespace quob::graphics {
namespace {

constexpr unsigned kMostWorkers = 4;

void DeflatePart(DeflatedPart& part, int level, bool last) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  // The bound of one finished stream, and room for the sync flush's empty block. The
  // buffer is left uninitialised: pages the output never reaches are never touched.
  const std::size_t room = deflateBound(&z, static_cast<uLong>(part.text.size())) + 16;
  part.bytes.reset(new unsigned char[room]);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.text.data()));
  z.avail_in = static_cast<uInt>(part.text.size());
  z.next_out = part.bytes.get();
  z.avail_out = static_cast<uInt>(room);
  const int status = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  part.ok = (last ? status == Z_STREAM_END : status == Z_OK) && z.avail_in == 0 && z.avail_out > 0;
  part.size = room - z.avail_out;
  deflateEnd(&z);
  part.crc = crc32_z(0, reinterpret_cast<const Bytef*>(part.text.data()), part.text.size());
}

}  // namespace

DeflatedText DeflateInParts(std::initializer_list<std::string_view> pieces, int level) {
  DeflatedText out;
  for (std::string_view piece : pieces)
    for (std::size_t at = 0; at < piece.size(); at += kDeflatePartSize) {
      out.parts.emplace_back();
      out.parts.back().text = piece.substr(at, kDeflatePartSize);
    }
  if (out.parts.empty()) {  // an empty text is one final empty part
    out.parts.emplace_back();
  }
  const std::size_t count = out.parts.size();
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++)
      DeflatePart(out.parts[i], level, i + 1 == count);
  };
  const unsigned workers = std::min<unsigned>(
      {kMostWorkers, platform::UsableProcessorCount(), static_cast<unsigned>(count)});
  std::vector<std::thread> threads;
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  out.ok = true;
  out.crc = crc32_z(0, nullptr, 0);
  for (const DeflatedPart& part : out.parts) {
    out.ok = out.ok && part.ok;
    out.crc = crc32_combine64(out.crc, part.crc, static_cast<z_off64_t>(part.text.size()));
    out.text_size += part.text.size();
  }
  return out;
}

}  // namespace quob::graphics
