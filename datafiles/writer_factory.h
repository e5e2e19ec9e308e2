// The writer factory: the writer of a data format code.
#pragma once
#include <memory>

#include "datafiles/base_copy.h"

namespace quob::datafiles {

//! Number of the error for a writer that this build does not have yet.
inline constexpr int kErrorWriterNotAvailable = 1891;

//! The writer of a format code (the caller owns it); null for a code that has no writer.
//! A code whose writer this build lacks is error 1891 naming the format.
std::unique_ptr<EBaseCopy> CreateDataWriter(int code);

}  // namespace quob::datafiles
