// Reading a whole delimited or free-format text file at once: the stream is read in rounds of
// large blocks, the whole lines of a round are cut into cells on several threads, and the
// cells are stored in the order of the file, as NextCell would have given them. Free format
// with a given number of rows stops after the line that ends the last of them, and the
// stream is set back to the start of the next line.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "datafiles/labeled_text.h"
#include "datafiles/row_block_cutter.h"
#include "datafiles/shared_text.h"
#include "numerics/kernel_team.h"
#include "platform/processor_count.h"
#include "runtime/application_hooks.h"

namespace quob::datafiles {
namespace {

inline constexpr unsigned kMaxCutters = 32;

// The threads that cut a round, the reading thread among them: as many as the processors.
unsigned CutterCount() {
  const unsigned n = platform::UsableProcessorCount();
  return std::clamp(n, 1u, kMaxCutters);
}

// A round holds a source block for each cutter, at most 8 (two rounds' cells are held at
// once), in slices of a quarter block that the cutters take one after the other, so that a
// cutter the system holds back delays the round by a slice at most. A round calls on a
// helper for each this many bytes at most: below it, waking one costs more than it saves
// (the tests' small blocks so still give a few helpers).
inline constexpr std::size_t kBlocksPerRound = 8;
inline constexpr std::size_t kSlicesPerBlock = 4;
inline constexpr std::size_t kBytesPerThread = 256;

// Threads that help cut the rounds of one read: started as the rounds first need them, each
// round posted to as many as it has work for, and stopped when the pool goes (also when a
// store throws), so that a round costs no thread starts.
class CutterPool {
 public:
  explicit CutterPool(std::function<void(void*)> work) : work_(std::move(work)) {}
  CutterPool(const CutterPool&) = delete;
  CutterPool& operator=(const CutterPool&) = delete;
  ~CutterPool() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    threads_.clear();
  }
  //! Gives the job to that many helpers. One job at a time: the last one was withdrawn.
  void Post(void* job, std::size_t helpers) {
    while (threads_.size() < helpers) threads_.emplace_back([this] { Run(); });
    {
      std::lock_guard lock(mutex_);
      posted_ = job;
      ++generation_;
    }
    for (std::size_t i = 0; i < helpers; ++i) wake_.notify_one();
  }
  //! Takes the job back: no helper starts on it any more, and those on it have finished.
  void Withdraw() {
    std::unique_lock lock(mutex_);
    posted_ = nullptr;
    idle_.wait(lock, [this] { return active_ == 0; });
  }

 private:
  void Run() {
    std::uint64_t seen = 0;
    for (;;) {
      void* job = nullptr;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return done_ || (posted_ != nullptr && generation_ != seen); });
        if (done_) return;
        seen = generation_;
        job = posted_;
        ++active_;
      }
      work_(job);
      {
        std::lock_guard lock(mutex_);
        --active_;
      }
      idle_.notify_all();
    }
  }

  std::function<void(void*)> work_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  void* posted_ = nullptr;
  std::uint64_t generation_ = 0;
  std::size_t active_ = 0;  //!< helpers at work on the posted job
  bool done_ = false;
  std::vector<std::jthread> threads_;  //!< last, so that they are joined first
};

}  // namespace

bool DataPRN::ReadCellsAtOnce(CellGrid& grid) {
  TextRows rows;
  if (!ReadTextAtOnce(content_.source, grid, rows)) return false;
  content_.row = rows.row;
  content_.column = 0;
  return true;
}

bool ETableRead::ReadTextAtOnce(TextDataUnitSource& source, CellGrid& grid, TextRows& rows) {
  SharedTextBuffer& shared = SharedText();
  if (exact_integers || shared.reuse_token || !source.AtStreamStart()) return false;
  // A read that stops within the text sets the stream back to where it stopped: a pipe,
  // which cannot be, is read field by field, so that no more of it is read ahead than that.
  if (rows.free && rows.rows > 0 && !source.StreamSeekable()) return false;
  const DelimiterRules rules{source.comma_separates, source.tab_delimited, source.blank_separates};
  const unsigned cutter_count = CutterCount();
  const std::size_t blocks = std::min<std::size_t>(cutter_count, kBlocksPerRound);
  const std::size_t wanted = TextDataUnitSource::BlockSize() * blocks;
  const std::int64_t first_line = source.LineNumber();
  // Room for a cell every 8 bytes and a row every 32: numbers take more than that (untouched
  // room costs no memory), and the grid is then not copied as it grows.
  // Room the system refuses is left to grow as the cells come.
  const auto file_size = static_cast<std::size_t>(std::max<std::int64_t>(source.StreamSize(), 0));
  std::size_t cells = file_size / 8, grid_rows = file_size / 32;
  if (rows.free && rows.rows > 0) {  // no more than the rows asked for
    const auto wanted_rows = static_cast<std::size_t>(rows.rows);
    grid_rows = std::min(grid_rows, wanted_rows);
    if (rows.width > 0 && wanted_rows <= cells / static_cast<std::size_t>(rows.width))
      cells = wanted_rows * static_cast<std::size_t>(rows.width);
  }
  try {
    grid.Reserve(cells, grid_rows);
  } catch (const std::bad_alloc&) {
  }
  std::int64_t offset = source.StreamPosition();  // the stream's position of the last round's buffer[0]
  std::int64_t row = 0;
  std::int64_t line_ends = 0, last_line_end = -1;
  std::size_t size = 0, whole = 0;  // bytes in the last round's buffer, and the whole lines among them
  const char* last_bytes = nullptr;  // that buffer
  bool final = false;
  // Three rounds: one is stored while the next is cut and the one after it read, each with a
  // buffer of its own, into which the cells' texts point; the cutters so never wait for the
  // read.
  struct Round {
    std::vector<char> buffer;
    std::vector<BlockLines> slices;
    std::vector<std::int64_t> starts;  // the stream's position of each slice
    std::vector<std::size_t> ends;     // the end of each slice in the buffer
    std::vector<std::exception_ptr> failures;
    const char* bytes = nullptr;
    bool last = false;                 // the round ends the text
    std::atomic<std::size_t> next{0};  // the next slice not yet taken
  };
  Round rounds[3];
  const std::size_t slice_bytes = std::max<std::size_t>(TextDataUnitSource::BlockSize() / kSlicesPerBlock, 1);

  // Cuts the slices of the round no one has taken yet.
  auto cut_slices = [&rules](Round& round) {
    const std::size_t count = round.ends.size();
    for (std::size_t k = round.next.fetch_add(1); k < count; k = round.next.fetch_add(1)) {
      const std::size_t begin = k == 0 ? 0 : round.ends[k - 1];
      try {
        CutBlockLines(round.bytes + begin, round.ends[k] - begin, round.last && k + 1 == count, rules,
                      round.slices[k]);
      } catch (...) {
        round.failures[k] = std::current_exception();
      }
    }
  };
  // Declared after the rounds: its threads stop before the rounds go.
  CutterPool cutters([&cut_slices](void* round) { cut_slices(*static_cast<Round*>(round)); });
  // The reading thread cuts what is left of the round, then waits for the other cutters.
  auto join = [&](Round& round) {
    cut_slices(round);
    cutters.Withdraw();
    for (std::exception_ptr& failure : round.failures) {
      if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
    }
  };
  // Reads the next whole lines into the round, to be cut; false at the end.
  auto fill = [&](Round& round) {
    if (final) return false;
    const std::size_t held = size - whole;  // an unfinished line, carried over
    std::vector<char>& buffer = round.buffer;
    if (buffer.size() < held + wanted) buffer.resize(held + wanted);
    if (held > 0) std::memcpy(buffer.data(), last_bytes + whole, held);
    offset += static_cast<std::int64_t>(whole);
    size = held;
    do {  // a line longer than the round is read on
      if (buffer.size() < size + wanted) buffer.resize(size + wanted);
      const std::size_t got = source.ReadRaw(buffer.data() + size, wanted);
      size += got;
      final = got < wanted;
      whole = final ? size : WholeLinesEnd(buffer.data(), size, false);
    } while (whole == 0 && !final);
    const std::size_t slices = std::clamp<std::size_t>(whole / slice_bytes, 1, blocks * kSlicesPerBlock);
    SplitAtLineEnds(buffer.data(), whole, slices, round.ends);
    const std::size_t count = round.ends.size();
    round.slices.resize(count);
    round.failures.assign(count, nullptr);
    round.starts.assign(count, offset);
    for (std::size_t k = 1; k < count; ++k) round.starts[k] += static_cast<std::int64_t>(round.ends[k - 1]);
    round.bytes = buffer.data();
    last_bytes = buffer.data();
    round.last = final;
    round.next.store(0);
    return true;
  };
  // Starts cutting a round read. The reading thread cuts too, once it has stored the round
  // before.
  auto post = [&](Round& round) {
    const std::size_t count = round.ends.size();
    const std::size_t bytes = round.ends.back();
    const std::size_t helpers =
        std::min({count, std::size_t{cutter_count}, std::max<std::size_t>(bytes / kBytesPerThread, 1)}) - 1;
    if (helpers > 0) cutters.Post(&round, helpers);
  };
  // With a team, the runs of lines of plain numbers of a round get their rows at once and are
  // set at the end of the round: the numbers that lie in the value array alone by the team's
  // members, the others (those that keep their texts) here in the file's order, and the
  // messages pumped as the loop below pumps them. Its runs are a round apart: its members
  // sleep between them instead of watching.
  numerics::KernelTeam team(numerics::KernelTeam::MembersFor(static_cast<double>(file_size), 2.0 * (1 << 20)),
                            false);
  struct RunToSet {
    const BlockLines* block;
    std::size_t cell;  // the run's first cell in the block
    std::size_t slot;  // and in the grid
    std::int64_t row;
    std::uint32_t lines;
    std::size_t width;
    std::uint64_t left;  // the columns whose cells the team left
  };
  std::vector<RunToSet> runs;
  // A plain number's text ended by a NUL, for a grid that keeps it.
  char number_text[kSharedTextSize];
  auto text_of = [&number_text](const BlockLines& block, const BlockCell& cell) -> const char* {
    std::memcpy(number_text, block.Text(cell), cell.length);
    number_text[cell.length] = '\0';
    return number_text;
  };
  auto defer_run = [&](const BlockLines& block, std::size_t& c, std::int64_t file_row, std::uint32_t run,
                       std::size_t width) {
    if (team.Members() < 2 || width > 64) return false;
    runs.push_back({&block, c, grid.AppendRowsToSet(file_row, run, width), file_row, run, width, 0});
    c += static_cast<std::size_t>(run) * width;
    options.current_line = file_row + run - 1;
    return true;
  };
  auto set_runs = [&]() {
    if (runs.empty()) return;
    const auto count = static_cast<std::int64_t>(runs.size());
    const std::int64_t pieces = std::min(count, numerics::KernelTeam::kMaxPieces);
    team.Run(pieces, [&](std::int64_t piece) {
      std::int64_t begin = 0, end = 0;
      numerics::EvenRange(count, piece, pieces, &begin, &end);
      for (std::int64_t k = begin; k < end; ++k) {
        RunToSet& u = runs[static_cast<std::size_t>(k)];
        const std::size_t run_cells = static_cast<std::size_t>(u.lines) * u.width;
        for (std::size_t i = 0; i < run_cells; ++i) {
          const BlockCell& cell = u.block->cells[u.cell + i];
          if (!grid.SetCutNumberAt(u.slot + i, u.row + static_cast<std::int64_t>(i / u.width),
                                   static_cast<std::int64_t>(i % u.width), cell.value, cell.kind))
            u.left |= std::uint64_t{1} << (i % u.width);
        }
      }
    });
    for (const RunToSet& u : runs) {
      for (std::uint32_t j = 0; j < u.lines; ++j) {
        const std::size_t at = static_cast<std::size_t>(j) * u.width;
        for (std::size_t m = 0; m < u.width; ++m) {
          if ((u.left >> m & 1) == 0) continue;
          const BlockCell& cell = u.block->cells[u.cell + at + m];
          grid.SetTextNumberAt(u.slot + at + m, cell.value, cell.kind, u.block->Text(cell), cell.length);
        }
      }
      for (std::uint32_t j = 0; j < u.lines; ++j) {
        if (j > 0) runtime::PumpMessages(1);  // once a line, as for any other line
        const std::int64_t r = u.row + j;
        if (r > 0 && r % 1000 == 0)  // once a cell, as StorePlainNumber does
          for (std::size_t m = 0; m < u.width; ++m) runtime::PumpMessages(0);
      }
    }
    runs.clear();
  };
  // Free format: the row and column of the next field, and whether the rest of the line is
  // passed over (its row is full).
  std::int64_t free_row = 0, free_column = 0;
  bool line_done = false;
  // Where the read stopped, when the rows asked for ended before the text.
  bool stopped = false;
  std::int64_t stop_next = -1;
  // The cells in the file's order, each as NextCell would have left it; false when the rows
  // asked for are all there (the rest is not stored).
  auto store = [&](const Round& round) {
    for (std::size_t k = 0; k < round.slices.size(); ++k) {
      const BlockLines& block = round.slices[k];
      std::size_t c = 0;
      for (std::uint32_t line = 0; line < block.lines; ++line) {
        runtime::PumpMessages(1);
        if (!rows.free) {  // lines of plain numbers alone, all as wide, make their rows at once
          std::size_t width = 0;
          std::uint32_t run = 0;
          for (std::uint32_t next = line; next < block.lines; ++next, ++run) {
            const std::size_t first = block.line_cells[next], end = block.line_cells[next + 1];
            if (block.plain[next] == 0 || (run > 0 && end - first != width)) break;
            width = end - first;
          }
          const std::int64_t file_row = row + line;
          if (run > 0 && file_row >= grid.Rows() && defer_run(block, c, file_row, run, width)) {
            line += run - 1;
            continue;
          }
          if (run > 0 && file_row >= grid.Rows()) {
            std::size_t slot = grid.AppendRows(file_row, run, width);
            for (std::uint32_t j = 0; j < run; ++j, slot += width) {
              if (j > 0) runtime::PumpMessages(1);  // once a line, as for any other line
              const std::int64_t r = file_row + j;
              const bool pump = r > 0 && r % 1000 == 0;  // as StorePlainNumber does
              for (std::size_t m = 0; m < width; ++m, ++c) {
                const BlockCell& cell = block.cells[c];
                if (pump) runtime::PumpMessages(0);
                const auto column = static_cast<std::int64_t>(m);
                if (!grid.SetCutNumberAt(slot + m, r, column, cell.value, cell.kind))
                  grid.SetReal(r, column, cell.value, cell.kind, text_of(block, cell));
              }
              options.current_line = r;
            }
            line += run - 1;
            continue;
          }
        }
        for (; c < block.line_cells[line + 1]; ++c) {
          const BlockCell& cell = block.cells[c];
          const std::int64_t file_row = row + line;  // the line in the file
          std::int64_t r = file_row, column = static_cast<std::int64_t>(c - block.line_cells[line]);
          if (rows.free) {
            if (line_done) continue;
            r = free_row;
            column = free_column++;
            if (rows.width > 0 && free_column == rows.width) line_done = true;
          }
          if (cell.kind == kCellInteger || cell.kind == kCellReal) {
            StorePlainNumber(grid, r, column, cell.kind, cell.value, text_of(block, cell));
            continue;
          }
          if (cell.cut) source.WarnCutField(first_line + file_row);
          std::memcpy(shared.text, block.Text(cell), cell.length);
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
          StoreCell(grid, kind, r, column);
        }
        if (rows.free) {  // a full row, or a line that ends a row of its own
          if (line_done || (rows.width <= 0 && free_column > 0)) {
            ++free_row;
            free_column = 0;
          }
          line_done = false;
          if (rows.rows > 0 && free_row >= rows.rows) {  // the stop: just after this line's end
            const BlockLineEnd& end = block.ends[line];
            const std::int64_t first = round.starts[k];
            line_ends += end.next >= 0 ? line + 1 : line;
            if (end.next >= 0) last_line_end = first + end.position;
            else if (line > 0) last_line_end = first + block.ends[line - 1].position;
            stop_next = end.next >= 0 ? first + end.next : -1;
            stopped = true;
            set_runs();
            return false;
          }
        }
      }
      row += block.lines;
      line_ends += block.line_ends;
      if (block.last_line_end >= 0) last_line_end = round.starts[k] + block.last_line_end;
    }
    set_runs();
    return true;
  };

  std::size_t current = 0;
  bool have = fill(rounds[0]);  // the current round was read
  if (have) post(rounds[0]);
  bool ahead = have && fill(rounds[1]);  // and the next one too
  while (have) {
    join(rounds[current]);
    const std::size_t next = (current + 1) % 3;
    if (ahead) post(rounds[next]);
    const bool further = ahead && fill(rounds[(current + 2) % 3]);
    if (!store(rounds[current])) break;
    have = ahead;
    ahead = further;
    current = next;
  }
  if (stopped) {
    rounds[(current + 1) % 3].next.store(std::numeric_limits<std::size_t>::max() / 2);
    cutters.Withdraw();  // the round read ahead is not wanted, nor what it failed on
    source.StopRawRead(line_ends, last_line_end, stop_next);
  } else {
    source.EndRawRead(line_ends, last_line_end);
  }
  rows.row = rows.free ? free_row : row;
  rows.column = rows.free ? free_column : 0;
  shared.text[0] = '\0';
  shared.position = 0;
  return true;
}

}  // namespace quob::datafiles
