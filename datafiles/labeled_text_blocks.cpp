// Reading a whole delimited text file at once: the stream is read in rounds of large blocks,
// the whole lines of a round are cut into cells on several threads, and the cells are
// stored in the order of the file, as NextCell would have given them.
#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

#include "datafiles/labeled_text.h"
#include "datafiles/row_block_cutter.h"
#include "datafiles/shared_text.h"
#include "runtime/application_hooks.h"

namespace quob::datafiles {
namespace {

inline constexpr unsigned kMaxCutters = 8;
inline constexpr std::size_t kBlocksPerPart = 4;  // each thread cuts four source blocks a round

unsigned CutterCount() {
  const unsigned n = std::thread::hardware_concurrency();
  return std::clamp(n, 1u, kMaxCutters);
}

// A round is cut on several threads when each has this much to cut: below it, starting
// them costs more than they save.
inline constexpr std::size_t kBytesPerThread = std::size_t{1} << 16;

}  // namespace

bool DataPRN::ReadCellsAtOnce(CellGrid& grid) {
  TextDataUnitSource& source = content_.source;
  SharedTextBuffer& shared = SharedText();
  if (exact_integers || shared.reuse_token || !source.AtStreamStart()) return false;
  const DelimiterRules rules{source.comma_separates, source.tab_delimited, source.blank_separates};
  const std::size_t part_size = TextDataUnitSource::BlockSize() * kBlocksPerPart;
  const unsigned cutters = CutterCount();
  const std::int64_t first_line = source.LineNumber();
  std::int64_t offset = source.StreamPosition();  // the stream's position of buffer[0]
  std::int64_t row = 0;
  std::int64_t line_ends = 0, last_line_end = -1;
  std::vector<char> buffer;
  std::size_t held = 0;  // bytes of an unfinished line carried to the next round
  std::vector<BlockLines> parts(cutters);
  std::vector<std::size_t> ends;
  std::vector<std::exception_ptr> failures(cutters);
  bool final = false;
  while (!final) {
    const std::size_t wanted = part_size * cutters;
    buffer.resize(held + wanted);
    const std::size_t got = source.ReadRaw(buffer.data() + held, wanted);
    const std::size_t size = held + got;
    final = got < wanted;
    const std::size_t whole = final ? size : WholeLinesEnd(buffer.data(), size, false);
    if (whole == 0 && !final) {  // a line longer than the round: read on
      held = size;
      continue;
    }
    SplitAtLineEnds(buffer.data(), whole, std::clamp<std::size_t>(whole / kBytesPerThread, 1, cutters), ends);
    auto cut = [&](std::size_t k) {
      try {
        const std::size_t begin = k == 0 ? 0 : ends[k - 1];
        CutBlockLines(buffer.data() + begin, ends[k] - begin, final && k + 1 == ends.size(), rules, parts[k]);
      } catch (...) {
        failures[k] = std::current_exception();
      }
    };
    {
      std::vector<std::jthread> threads;
      for (std::size_t k = 1; k < ends.size(); ++k) threads.emplace_back(cut, k);
      cut(0);
    }
    for (std::exception_ptr& failure : failures) {
      if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
    }
    // The cells in the file's order, each as NextCell would have left it.
    for (std::size_t k = 0; k < ends.size(); ++k) {
      const BlockLines& block = parts[k];
      const std::size_t begin = k == 0 ? 0 : ends[k - 1];
      std::size_t c = 0;
      for (std::uint32_t line = 0; line < block.lines; ++line) {
        runtime::PumpMessages(1);
        for (; c < block.cells.size() && block.cells[c].line == line; ++c) {
          const BlockCell& cell = block.cells[c];
          const std::int64_t r = row + line;
          if (cell.kind == kCellInteger || cell.kind == kCellReal) {
            StorePlainNumber(grid, r, cell.column, cell.kind, cell.value, block.texts.data() + cell.text);
            continue;
          }
          if (cell.cut) source.WarnCutField(first_line + r);
          std::memcpy(shared.text, block.texts.data() + cell.text, cell.length);
          shared.text[cell.length] = '\0';
          shared.position = cell.length;
          token_value_.reset();
          int kind;
          if (cell.kind == kBlockCellEmpty) {
            kind = kCellEmpty;
          } else {
            kind = ClassifyToken();
            if (cell.cut) kind = KindOfCutCell(kind);
          }
          StoreCell(grid, kind, r, cell.column);
        }
      }
      row += block.lines;
      line_ends += block.line_ends;
      if (block.last_line_end >= 0) last_line_end = offset + static_cast<std::int64_t>(begin) + block.last_line_end;
    }
    held = size - whole;
    std::memmove(buffer.data(), buffer.data() + whole, held);
    offset += static_cast<std::int64_t>(whole);
  }
  source.EndRawRead(line_ends, last_line_end);
  content_.row = row;
  content_.column = 0;
  shared.text[0] = '\0';
  shared.position = 0;
  return true;
}

}  // namespace quob::datafiles
