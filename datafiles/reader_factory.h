// The reader factory: the reader of a data format code.
#pragma once
#include "datafiles/base_read.h"

namespace quob::datafiles {

//! A new reader for the format code, or null when the code has no reader; the caller owns
//! it. Formats whose readers are not built yet give a reader that reports error 1843.
EBaseRead* CreateDataReader(int code);

}  // namespace quob::datafiles
