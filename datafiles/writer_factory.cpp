// The writer factory: one row per writable format code.
#include "datafiles/writer_factory.h"

#include <cstdio>
#include <vector>

#include "datafiles/delimited_text_writers.h"
#include "datafiles/documents/html_writer.h"
#include "datafiles/documents/rtf_writer.h"
#include "datafiles/documents/tex_writer.h"
#include "datafiles/documents/xml_writer.h"
#include "datafiles/format_codes.h"
#include "datafiles/free_binary_writers.h"
#include "datafiles/native_writer.h"
#include "datafiles/spreadsheets/biff_writer.h"
#include "datafiles/spreadsheets/dbase_writer.h"
#include "datafiles/spreadsheets/dif_writer.h"
#include "datafiles/spreadsheets/lotus_writer.h"
#include "datafiles/spreadsheets/xlsx_writer.h"
#include "datafiles/textbanks/fortran_writer.h"
#include "datafiles/textbanks/portable_writer.h"
#include "datafiles/textbanks/tsp_writer.h"
#include "runtime/errors/error_report.h"

namespace quob::datafiles {

namespace {

using WriterMaker = DataWriterMaker;

// Gives each writer class a plain function of the DataWriterMaker type, so the table below can be
// a compile-time constant.
template <class Writer>
EBaseCopy* Make() {
  return new Writer();
}

struct WriterRow {
  int code;
  WriterMaker make;  //!< null: the format's writer is not in this build yet
};

// Searched from the top by CreateDataWriter, which stops at the first row with the code. A null
// maker keeps a format known but unavailable, which is reported as an error; a code without a row
// simply yields null.
constexpr WriterRow kWriters[] = {
    {kFormatQUOB, &Make<CopyQUOB>}, {kFormatPortable, &Make<CopyPortable>}, {kFormatFAME, nullptr},
    {kFormatTSP, &Make<CopyTSP>}, {kFormatPRN, &Make<CopyPRN>}, {kFormatCSV, &Make<CopyCSV>},
    {kFormatTSD, &Make<CopyTDF>},   {kFormatDIF, &Make<CopyDIF>},       {kFormatXLS, &Make<CopyXLS>},
    {kFormatXLSX, &Make<CopyXLSX>},         {kFormatWKS, &Make<CopyWKS>},       {kFormatDBF, &Make<CopyDBF>},
    {kFormatHTML, &Make<CopyHTML>},         {kFormatTEX, &Make<CopyTEX>},       {kFormatXML, &Make<CopyXML>},
    {kFormatRTF, &Make<CopyRTF>},          {kFormatFree, &Make<CopyFree>}, {kFormatBinary, &Make<CopyBinary>},
    {kFormatFortran, &Make<CopyFortran>},
};

// Writers of codes that higher layers build, installed at start-up.
struct RegisteredWriter {
  int code;
  WriterMaker make;
};
// The list is built on the first call, so a registration made during static initialisation finds
// it ready whatever the order of the source files.
std::vector<RegisteredWriter>& Registered() {
  static std::vector<RegisteredWriter> writers;
  return writers;
}

// Names the format by its message name when the format table has one, otherwise by the code in
// digits. Sixteen bytes hold the longest 32-bit number, which takes 11 characters and the
// terminator.
void ReportWriterNotAvailable(int code) {
  const DataFormatInfo* info = FindDataFormat(code);
  char number[16];
  std::snprintf(number, sizeof number, "%d", code);
  runtime::ReportError(kErrorWriterNotAvailable,
                       info != nullptr && info->message_name != nullptr ? info->message_name : number);
}

}  // namespace

// Keeps at most one row per code: a second registration replaces the maker instead of adding a
// row. A null maker is stored too, and CreateDataWriter then passes over that row.
void RegisterDataWriter(int code, DataWriterMaker make) {
  std::vector<RegisteredWriter>& writers = Registered();
  for (RegisteredWriter& row : writers) {
    if (row.code == code) {
      row.make = make;
      return;
    }
  }
  writers.push_back({code, make});
}

// Registered makers are tried before the built-in table, so a higher layer can supply a code whose
// built-in row is null, or override one that has a writer. Once its maker is set back to null, the
// code falls through to its built-in row again.
std::unique_ptr<EBaseCopy> CreateDataWriter(int code) {
  for (const RegisteredWriter& row : Registered())
    if (row.code == code && row.make != nullptr) return std::unique_ptr<EBaseCopy>(row.make());
  for (const WriterRow& row : kWriters) {
    if (row.code != code) continue;
    if (row.make == nullptr) ReportWriterNotAvailable(code);
    return std::unique_ptr<EBaseCopy>(row.make());
  }
  return nullptr;
}

}  // namespace quob::datafiles
