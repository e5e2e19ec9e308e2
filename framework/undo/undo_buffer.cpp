// Steps as chains of blocks. A block starts with the next and previous links, the
// first-record offset, the capacity and the used end (32 bytes); the first block adds the
// step's last block and the description, its records starting at length + 48. A record is
// type, length, data, type, length, so the chain can be walked both ways.
#include "framework/undo/undo_buffer.h"

#include <algorithm>
#include <cstring>

#include "runtime/errors/error_report.h"
#include "runtime/memory/memory_manager.h"

namespace quob::framework::undo {
namespace {

struct BlockHeader {
  unsigned char* next;
  unsigned char* prev;
  std::uint32_t first_record;
  std::uint32_t capacity;
  std::uint32_t used_end;
  std::uint32_t unused;
};
static_assert(sizeof(BlockHeader) == 32);

constexpr std::uint32_t kLaterRecords = 32;  // records of later blocks start here
constexpr std::uint32_t kLastOffset = 32;    // the step's last block, first block only
constexpr std::uint32_t kTextOffset = 40;    // the description, first block only

BlockHeader* Header(unsigned char* block) { return reinterpret_cast<BlockHeader*>(block); }

unsigned char* LastBlock(unsigned char* first) {
  unsigned char* last;
  std::memcpy(&last, first + kLastOffset, sizeof last);
  return last;
}

void SetLastBlock(unsigned char* first, unsigned char* last) {
  std::memcpy(first + kLastOffset, &last, sizeof last);
}

std::uint32_t ReadWord(const unsigned char* at) {
  std::uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

void WriteWord(unsigned char* at, std::uint32_t value) { std::memcpy(at, &value, sizeof value); }

// A locked permanent block (it survives the interpreter's resets); error 1504 when refused.
unsigned char* NewBlock(std::uint32_t size) {
  auto* block = static_cast<unsigned char*>(runtime::MemLockPerm(size, 1));
  if (block == nullptr) runtime::ReportError(1504, static_cast<double>(size));
  return block;
}

// Clears the replaying flag however a replay ends, a record's error included.
struct ReplayScope {
  bool& flag;
  explicit ReplayScope(bool& f) : flag(f) { flag = true; }
  ~ReplayScope() { flag = false; }
};

}  // namespace

EUndo::~EUndo() {
  Clear();
  count_ = 0;
}

bool EUndo::CanUndo() const {
  return current_ >= 0 && current_ < count_ && steps_[current_] != nullptr;
}

bool EUndo::CanRedo() const {
  return current_ + 1 >= 0 && current_ + 1 < count_ && steps_[current_ + 1] != nullptr;
}

bool EUndo::UndoText(std::string& text) const {
  if (!CanUndo()) {
    text.clear();
    return false;
  }
  text = reinterpret_cast<const char*>(steps_[current_] + kTextOffset);
  return true;
}

bool EUndo::RedoText(std::string& text) const {
  if (!CanRedo()) {
    text.clear();
    return false;
  }
  text = reinterpret_cast<const char*>(steps_[current_ + 1] + kTextOffset);
  return true;
}

void EUndo::BeginStep(const std::string& description) {
  has_records_ = false;
  if (description.empty()) {
    closed_ = true;
    return;
  }
  // A longer description would not fit the first block beside its header.
  const std::uint32_t n = static_cast<std::uint32_t>(std::min(description.size(), kMaxDescription));
  // The block comes first, so a refusal leaves the steps as they were.
  closed_ = true;
  unsigned char* first = NewBlock(kBlockSize);
  closed_ = false;
  if (current_ == kMaxSteps - 1) {
    FreeStep(0);
    std::move(steps_ + 1, steps_ + kMaxSteps, steps_);
    steps_[kMaxSteps - 1] = nullptr;
  } else {
    ++current_;
    for (int i = current_; i < kMaxSteps; ++i) FreeStep(i);
  }
  BlockHeader* header = Header(first);
  header->next = nullptr;
  header->prev = nullptr;
  header->first_record = n + 48;
  header->used_end = n + 48;
  header->capacity = kBlockSize;
  header->unused = 0;
  SetLastBlock(first, first);
  std::memcpy(first + kTextOffset, description.data(), n);
  first[kTextOffset + n] = '\0';
  steps_[current_] = first;
  count_ = current_ + 1;
  StepsChanged();
}

void EUndo::CancelStep() {
  if (closed_) return;
  // The open step goes with its blocks, and later records cannot reach the step before it.
  closed_ = true;
  if (current_ >= 0) {
    FreeStep(current_);
    --count_;
    --current_;
  }
  StepsChanged();
}

void EUndo::Clear() {
  for (int i = 0; i < kMaxSteps; ++i) FreeStep(i);
  current_ = -1;
  count_ = 0;
  closed_ = true;  // an open step went with the others
  has_records_ = false;
}

template <typename F>
void EUndo::WalkForward(unsigned char* first, F&& visit) {
  for (unsigned char* block = first; block != nullptr; block = Header(block)->next) {
    std::uint32_t at = Header(block)->first_record;
    const std::uint32_t end = Header(block)->used_end;
    while (at < end) {
      const std::uint32_t type = ReadWord(block + at);
      const std::uint32_t length = ReadWord(block + at + 4);
      visit(type, block + at + 8, length);
      at += length + 16;
    }
  }
}

void EUndo::FreeStep(int index) {
  if (index < 0 || index >= kMaxSteps || steps_[index] == nullptr) return;
  unsigned char* first = steps_[index];
  steps_[index] = nullptr;
  WalkForward(first, [this](std::uint32_t type, const void* data, std::uint32_t length) {
    FreeRecord(type, data, length);
  });
  for (unsigned char* block = first; block != nullptr;) {
    unsigned char* next = Header(block)->next;
    runtime::MemFreePerm(block);
    block = next;
  }
}

void EUndo::AddRecord(std::uint32_t type, const void* data, std::uint32_t length) {
  if (replaying_ || closed_ || current_ < 0 || current_ >= kMaxSteps) return;
  unsigned char* first = steps_[current_];
  if (first == nullptr) return;
  unsigned char* block = LastBlock(first);
  BlockHeader* header = Header(block);
  if (std::uint64_t{header->used_end} + length + 16 > header->capacity) {
    const std::uint64_t wanted = std::max<std::uint64_t>(kBlockSize, std::uint64_t{length} + 48);
    if (wanted > UINT32_MAX) runtime::ReportError(1504, static_cast<double>(wanted));
    unsigned char* added = NewBlock(static_cast<std::uint32_t>(wanted));
    BlockHeader* fresh = Header(added);
    fresh->next = nullptr;
    fresh->prev = block;
    fresh->first_record = kLaterRecords;
    fresh->used_end = kLaterRecords;
    fresh->capacity = static_cast<std::uint32_t>(wanted);
    fresh->unused = 0;
    header->next = added;
    SetLastBlock(first, added);
    block = added;
    header = fresh;
  }
  unsigned char* at = block + header->used_end;
  WriteWord(at, type);
  WriteWord(at + 4, length);
  if (length > 0) std::memcpy(at + 8, data, length);
  WriteWord(at + 8 + length, type);
  WriteWord(at + 12 + length, length);
  header->used_end += length + 16;
  has_records_ = true;
}

bool EUndo::EndStep() {
  // The list's own cancel: a derived class's CancelStep also ends what its EndStep ended.
  if (!closed_ && !has_records_) EUndo::CancelStep();
  closed_ = true;
  return has_records_;
}

void EUndo::Undo() {
  if (!CanUndo()) return;
  {
  ReplayScope replay(replaying_);
  unsigned char* first = steps_[current_];
  for (unsigned char* block = LastBlock(first); block != nullptr; block = Header(block)->prev) {
    std::uint32_t at = Header(block)->used_end;
    const std::uint32_t start = Header(block)->first_record;
    while (at > start) {
      const std::uint32_t type = ReadWord(block + at - 8);
      const std::uint32_t length = ReadWord(block + at - 4);
      at -= length + 16;
      UndoRecord(type, block + at + 8, length);
    }
  }
  }
  --current_;
  StepsChanged();
}

void EUndo::Redo() {
  if (!CanRedo()) return;
  ++current_;
  {
    ReplayScope replay(replaying_);
    WalkForward(steps_[current_], [this](std::uint32_t type, const void* data, std::uint32_t length) {
      RedoRecord(type, data, length);
    });
  }
  StepsChanged();
}

std::size_t EUndo::BlockSizes(int index, std::uint32_t* sizes, std::size_t room) const {
  if (index < 0 || index >= kMaxSteps) return 0;
  std::size_t n = 0;
  for (unsigned char* block = steps_[index]; block != nullptr; block = Header(block)->next) {
    if (n < room) sizes[n] = Header(block)->capacity;
    ++n;
  }
  return n;
}

}  // namespace quob::framework::undo
