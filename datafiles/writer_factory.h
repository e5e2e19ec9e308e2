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

//! Makes a writer of one format code; the caller owns it.
using DataWriterMaker = EBaseCopy* (*)();
//! Installs the maker of a code whose writer lives in a higher layer (start-up only); a null
//! maker makes the code's writer unavailable again.
void RegisterDataWriter(int code, DataWriterMaker make);

}  // namespace quob::datafiles
