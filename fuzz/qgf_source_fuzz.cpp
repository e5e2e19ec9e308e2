// Fuzz target: a binary graph file from outside is played onto the trace player and saved.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "graphics/qgf_picture.h"
#include "graphics/qgf_source.h"
#include "graphics/trace_player.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quob::graphics;
  QGFSource source(new QGFPictureMem(data, size));
  TracePlayer player;
  PlaySource(source, player);
  PlaySource(source, player);  // a second play starts from the header again
  if (std::FILE* sink = std::fopen("/dev/null", "wb")) {
    source.SaveTo(sink);
    std::fclose(sink);
  }
  return 0;
}
