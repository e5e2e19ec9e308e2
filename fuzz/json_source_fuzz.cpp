// Fuzz target: a JSON graph document from outside is parsed as a graph file is, and played
// onto the trace player.
#include <cstddef>
#include <cstdint>

#include "graphics/json_source.h"
#include "graphics/json_zip.h"
#include "graphics/trace_player.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quob::graphics;
  Json::Value items;
  const char* text = reinterpret_cast<const char*>(data);
  if (!ParseJsonDocument(text, text + size, items)) return 0;
  JSONSource source(items);
  TracePlayer player;
  PlaySource(source, player);  // no exception may leave the source
  return 0;
}
