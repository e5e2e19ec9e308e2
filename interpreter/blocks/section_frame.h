// A running section's frame kept aside while the section runs again (it calls itself,
// directly or through others), and given back when that inner call returns.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "interpreter/blocks/compiled_code.h"

namespace quob::language {
class MATRIX;
}

namespace quob::interp {

//! True when the section is on the compiled-source stack.
bool SectionIsRunning(const CompiledSection& section);

//! Keeps, when the section is running, its names area (LOCAL values, argument slots, option
//! values) and the contents of its local arrays and by-value array, text and two-word
//! arguments; the destructor puts them back. The words of the `spared` argument slots (a
//! function's value and formals, kept by the function call itself) are left as they are.
class SectionFrameKeeper {
 public:
  explicit SectionFrameKeeper(CompiledSection& section, std::span<const std::int64_t> spared = {});
  ~SectionFrameKeeper();
  SectionFrameKeeper(const SectionFrameKeeper&) = delete;
  SectionFrameKeeper& operator=(const SectionFrameKeeper&) = delete;

 private:
  struct KeptArray {
    language::MATRIX* array;
    std::int64_t rows, cols;
    std::vector<unsigned char> bytes;
  };
  struct KeptBytes {
    unsigned char* at;
    std::vector<unsigned char> bytes;
  };

  void Restore();

  CompiledSection* section_ = nullptr;
  std::vector<std::int64_t> words_;
  std::vector<std::int64_t> spared_;
  std::vector<KeptArray> arrays_;
  std::vector<KeptBytes> buffers_;
};

}  // namespace quob::interp
