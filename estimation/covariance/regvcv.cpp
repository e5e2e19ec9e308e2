// The covariance report object: a compact temporary report at the current level.
#include "estimation/covariance/regvcv.h"

#include <cstring>

#include "runtime/memory/memory_manager.h"

namespace quob::estimation {

language::SPREADREPORT* REGVCV::Construct(void* block) {
  return language::SPREADREPORT::ConstructAt(block, runtime::CurrentTempLevel(), true);
}

language::SPREADREPORT* REGVCV::Create() {
  void* block = runtime::MemAllocTempCurrent(kBlockSize, 1);
  std::memset(block, 0, kBlockSize);
  return Construct(block);
}

}  // namespace quob::estimation
