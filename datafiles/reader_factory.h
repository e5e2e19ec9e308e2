// The reader factory: the reader of a data format code.
#pragma once
#include "datafiles/base_read.h"

namespace quob::datafiles {

//! A new reader for the format code, or null when the code has no reader; the caller owns
//! it. Formats whose readers are not built yet give a reader that reports error 1843.
EBaseRead* CreateDataReader(int code);

//! Makes a reader of one format code; the caller owns it.
using DataReaderMaker = EBaseRead* (*)(int code);
//! Installs the maker of a code whose reader lives in a higher layer (start-up only); it
//! then takes the place of the stand-in. A null maker restores the stand-in.
void RegisterDataReader(int code, DataReaderMaker make);

}  // namespace quob::datafiles
