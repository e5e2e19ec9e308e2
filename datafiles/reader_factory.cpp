// The reader factory, with stand-in readers for the formats whose readers are built
// elsewhere: they report the format as not available when a read is attempted.
#include "datafiles/reader_factory.h"

#include <vector>

#include "datafiles/binary_data.h"
#include "datafiles/databanks/citibase_reader.h"
#include "datafiles/databanks/matlab_reader.h"
#include "datafiles/databanks/stata_reader.h"
#include "datafiles/databanks/workfile_reader.h"
#include "datafiles/format_codes.h"
#include "datafiles/free_format.h"
#include "datafiles/labeled_text.h"
#include "datafiles/native_reader.h"
#include "datafiles/spreadsheets/biff_reader.h"
#include "datafiles/spreadsheets/dbase_reader.h"
#include "datafiles/spreadsheets/dif_reader.h"
#include "datafiles/spreadsheets/lotus_reader.h"
#include "datafiles/spreadsheets/xlsx_reader.h"
#include "datafiles/table_reader.h"
#include "datafiles/textbanks/fortran_reader.h"
#include "datafiles/textbanks/odbc_reader.h"
#include "datafiles/textbanks/portable_reader.h"

namespace quob::datafiles {
namespace {

// Turns a format code into a new reader object by looking the code up, first among makers
// installed at run time and then in a fixed table. Each maker is a plain function that takes the
// code and returns a heap object, which nothing here keeps, so it passes to the caller. Codes
// without a working reader still get an object, one whose Open fails, while a code in neither list
// gives null. The run-time list is the only state that changes, and it affects only readers
// created afterwards.
const char* KeywordOf(int code) {
  const DataFormatInfo* info = FindDataFormat(code);
  return info != nullptr && info->reader_keyword != nullptr ? info->reader_keyword : "";
}

// Falls back from the display name to the keyword and then to an empty string, so the result is
// never null, even for a code with no format entry.
const char* NameOf(int code) {
  const DataFormatInfo* info = FindDataFormat(code);
  return info != nullptr && info->reader_display_name != nullptr ? info->reader_display_name : KeywordOf(code);
}

//! A series database whose reader is not available here: opening reports error 1843.
class UnavailableSeriesReader final : public ESeriesRead {
 public:
  UnavailableSeriesReader(int code, bool report) : code_(code), report_(report) {}
  const char* Keyword() const override { return KeywordOf(code_); }
  const char* DisplayName() const override { return NameOf(code_); }
  // Fails in both modes; report_ decides only whether an error is raised first. A caller that sees
  // false therefore can't assume that the user has been told.
  bool Open() override {
    if (report_) ReportFormatNotSupported(code_);
    return false;
  }
  // This and the two methods below fail without touching their arguments or any state, so a caller
  // that goes on after a failed Open finds no series.
  bool NextSeries() override { return false; }
  bool GetSeriesInfo(SeriesInfo&) override { return false; }
  bool ReadNextValue() override { return false; }

 private:
  int code_;
  bool report_;  // false: the source simply delivers nothing
};

using ReaderMaker = DataReaderMaker;

// Passes the code on because one class stands in for several formats and needs it for its names
// and its error. The makers below that leave the parameter unnamed need it only to match the
// common signature.
EBaseRead* MakeUnavailableSeries(int code) { return new UnavailableSeriesReader(code, true); }
EBaseRead* MakeEmptySeries(int code) { return new UnavailableSeriesReader(code, false); }
EBaseRead* MakeQUOB(int) { return new DataQUOB(); }
EBaseRead* MakeLabeled(int) { return new DataPRN(kVariantLabeled); }
EBaseRead* MakeComma(int) { return new DataPRN(kVariantComma); }
EBaseRead* MakeTab(int) { return new DataPRN(kVariantTab); }
EBaseRead* MakeJSON(int) { return new DataJSON(); }
EBaseRead* MakeFree(int) { return new DataFree(); }
EBaseRead* MakeBinary(int) { return new DataBinary(); }
EBaseRead* MakeDIF(int) { return new DataDIF(); }
EBaseRead* MakeDBF(int) { return new DataDBF(); }
EBaseRead* MakeXLSX(int) { return new DataXLSX(); }
EBaseRead* MakeXLS(int) { return new DataBIFF(); }
EBaseRead* MakeWKS(int) { return new DataWKS(); }
EBaseRead* MakeMatlab(int) { return new DataMatlab(); }
EBaseRead* MakeDTA(int) { return new DataDTA(); }
EBaseRead* MakeWF1(int) { return new DataWF1(); }
EBaseRead* MakeCitibase(int) { return new DataCitibase(); }
EBaseRead* MakePortable(int) { return new DataPortable(); }
EBaseRead* MakeFortran(int) { return new DataFortran(); }
EBaseRead* MakeODBC(int) { return new DataODBC(); }

// The table is scanned from the top and the first match wins, so a second row for the same code
// would never be reached.
struct ReaderEntry {
  int code;
  ReaderMaker make;
};

//! Every format code that has a reader.
constexpr ReaderEntry kReaders[] = {
    {kFormatQUOB, MakeQUOB},
    {kFormatPortable, MakePortable},
    {kFormatFAME, MakeUnavailableSeries},
    {kFormatCRSP, MakeEmptySeries},  // opens nothing: delivers no series
    {kFormatCitibase, MakeCitibase},
    {kFormatHaver, MakeUnavailableSeries},
    {kFormatFRED, MakeUnavailableSeries},
    {kFormatJSON, MakeJSON},
    {kFileTypePlainText, MakeLabeled},
    {kFormatPRN, MakeLabeled},
    {kFormatCSV, MakeComma},
    {kFormatTSD, MakeTab},
    {kFormatDIF, MakeDIF},
    {kFormatXLS, MakeXLS},
    {kFormatXLSX, MakeXLSX},
    {kFormatWKS, MakeWKS},
    {kFormatDBF, MakeDBF},
    {kFormatWF1, MakeWF1},
    {kFormatDTA, MakeDTA},
    {kFormatODBC, MakeODBC},
    {kFormatFree, MakeFree},
    {kFormatBinary, MakeBinary},
    {kFormatFortran, MakeFortran},
    {kFormatMatlab, MakeMatlab},
};

//! Makers installed from above; few, so a short list.
struct Registration {
  int code;
  DataReaderMaker make;
};
// The list is built on the first call, so a maker can be registered even during static
// initialization of another source file.
std::vector<Registration>& Registered() {
  static std::vector<Registration> list;
  return list;
}

}  // namespace

void RegisterDataReader(int code, DataReaderMaker make) {
  // Removing the old entry before adding keeps at most one maker per code: registering A and then
  // B for kFormatQUOB leaves only B. A null maker just removes, after which the table's MakeQUOB
  // applies again.
  auto& list = Registered();
  std::erase_if(list, [code](const Registration& r) { return r.code == code; });
  if (make != nullptr) list.push_back({code, make});
}

EBaseRead* CreateDataReader(int code) {
  // Searched before the table so that an installed maker overrides the built-in one for the same
  // code.
  for (const Registration& r : Registered()) {
    if (r.code == code) return r.make(code);
  }
  for (const ReaderEntry& entry : kReaders) {
    if (entry.code == code) return entry.make(code);
  }
  // Callers must test for null, which means an unknown code; an unavailable format such as
  // kFormatFAME shows itself only at Open.
  return nullptr;
}

}  // namespace quob::datafiles
