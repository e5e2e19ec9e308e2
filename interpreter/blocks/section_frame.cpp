/*
 * Saves and restores the names area of a section that is entered again while it is still running,
 * so the inner call can overwrite argument slots and option values without losing the outer ones.
 * The constructor copies the words, then walks the local symbols for by-value arguments whose
 * contents lie outside that area; the destructor writes it all back through Restore. A keeper has
 * to be built before the call's options and arguments are bound, since binding writes to the very
 * slots it saves. For a section that is not running it does nothing.
 */
#include "interpreter/blocks/section_frame.h"

#include <algorithm>
#include <cstring>

#include "interpreter/blocks/compiled_runner.h"
#include "language/matrix.h"
#include "language/predefined_types.h"
#include "language/symbol_table.h"
#include "language/type_table.h"

namespace quob::interp {
namespace {

constexpr int kSlotDeclared = 0, kSlotAddress = 1;

// Element types whose values are plain bytes (no objects to own).
bool PlainElements(std::int64_t element_type) {
  // Only these element types can be saved and put back with a raw byte copy; arrays of any other
  // element type are left out of the frame.
  return element_type == language::kTypeInteger || element_type == language::kTypeReal ||
         element_type == language::kTypeComplex || element_type == language::kTypeLabel;
}

}  // namespace

bool SectionIsRunning(const CompiledSection& section) {
  for (int depth = CompiledDepth(), k = 0; k < depth; ++k)
    if (CompiledAt(k)->section == &section) return true;
  return false;
}

SectionFrameKeeper::SectionFrameKeeper(CompiledSection& section, std::span<const std::int64_t> spared) {
  // section_ stays null on this path, which is how the destructor knows there is nothing to give
  // back.
  if (!SectionIsRunning(section) || section.locals == nullptr) return;
  section_ = &section;
  spared_.assign(spared.begin(), spared.end());
  const std::int64_t* names = section.Names();
  // The names area runs from the kSectionNames offset to the end of the section's words: 500 words
  // with names at 420 give 80 words to keep.
  const auto count = static_cast<std::int64_t>(section.words.size()) - section.Word(kSectionNames);
  words_.assign(names, names + count);
  language::TypeTable& t = language::GetTypeTable();
  section.locals->ForEach([&](const language::SymbolEntry& e) {
    if (e.kind != language::kSymParameter) return;
    const std::int64_t at = e.value.code;
    // The whole slot must lie inside the names area before its words are read.
    if (at < 0 || at + kArgumentSlotWords > count) return;
    if (std::find(spared_.begin(), spared_.end(), at) != spared_.end()) return;
    const std::int64_t* slot = names + at;
    const std::int64_t declared = slot[kSlotDeclared];
    // An argument passed by address is the caller's own object.
    if (t.Category(declared) == language::kCatDescriptor && t.Triple(declared).element != 0) return;
    const std::int64_t type = t.Category(declared) == language::kCatDescriptor ? t.Triple(declared).extra : declared;
    void* object = reinterpret_cast<void*>(slot[kSlotAddress]);
    if (object == nullptr) return;
    if (language::IsArrayCategory(t.Category(type))) {
      auto* array = static_cast<language::MATRIX*>(object);
      if (!PlainElements(array->ElementType())) return;
      KeptArray k{array, array->Rows(), array->Cols(), {}};
      const auto* data = static_cast<const unsigned char*>(array->RawData());
      if (data != nullptr) k.bytes.assign(data, data + array->DataBytes());
      arrays_.push_back(std::move(k));
      return;
    }
    // A by-value text or two-word value lives in a buffer of the slot's own.
    auto* bytes = static_cast<unsigned char*>(object);
    // A value stored in the slot's own storage word has an address inside the names area, so it is
    // already among the copied words.
    const bool inside = bytes >= reinterpret_cast<const unsigned char*>(names) &&
                        bytes < reinterpret_cast<const unsigned char*>(names + count);
    if (inside) return;
    std::size_t size = 0;
    if (type == language::kTypeString) size = std::strlen(reinterpret_cast<const char*>(bytes)) + 1;
    else if (type == language::kTypeComplex || type == language::kTypeLabel) size = 16;
    if (size > 0) buffers_.push_back({bytes, std::vector<unsigned char>(bytes, bytes + size)});
  });
}

SectionFrameKeeper::~SectionFrameKeeper() {
  if (section_ == nullptr) return;
  // A destructor is noexcept by default, so an exception leaving Restore would end the program.
  try {
    Restore();
  } catch (...) {
    // An error unwinding through the call: the frame is given back as far as it goes.
  }
}

void SectionFrameKeeper::Restore() {
  std::int64_t* names = section_->Names();
  for (std::size_t i = 0; i < words_.size(); ++i) {
    const auto at = static_cast<std::int64_t>(i);
    // A spared offset covers a whole slot: with 20 spared, words 20 up to 20 + kArgumentSlotWords
    // - 1 keep what they hold now.
    const bool kept_by_call = std::any_of(spared_.begin(), spared_.end(), [&](std::int64_t s) {
      return at >= s && at < s + kArgumentSlotWords;
    });
    if (!kept_by_call) names[i] = words_[i];
  }
  for (KeptArray& k : arrays_) {
    if (k.rows == 0 && k.cols == 0) {
      k.array->FreeData();
      continue;
    }
    // The inner call may have given the same array another shape, so the kept dimensions are set
    // again before the bytes are copied in.
    language::MATRIX::Dimension(k.array, k.rows, k.cols);
    if (k.array->RawData() != nullptr)
      std::memcpy(k.array->RawData(), k.bytes.data(),
                  std::min(k.bytes.size(), static_cast<std::size_t>(k.array->DataBytes())));
  }
  for (const KeptBytes& b : buffers_) std::memcpy(b.at, b.bytes.data(), b.bytes.size());
}

}  // namespace quob::interp
