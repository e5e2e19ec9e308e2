// File-type codes of the data formats, the FORMAT= keyword lookup and the format descriptors.
#pragma once
#include <cstdint>
#include <span>

namespace quob::datafiles {

// File-type codes of the data formats (101-144) and of the other files the system opens.
inline constexpr int kFormatNone = 100;         //!< answered when a keyword matches nothing
inline constexpr int kFormatQUOB = 101;         //!< native data file
inline constexpr int kFormatPortable = 102;
inline constexpr int kFormatFAME = 103;
inline constexpr int kFormatCRSP = 104;
inline constexpr int kFormatTSP = 105;          //!< writer only: a NAME.DB file per series
inline constexpr int kFormatCitibase = 106;
inline constexpr int kFormatHaver = 107;
inline constexpr int kFormatFRED = 108;
inline constexpr int kFormatJSON = 109;
inline constexpr int kFormatPRN = 121;
inline constexpr int kFormatCSV = 122;
inline constexpr int kFormatTSD = 123;          //!< tab delimited
inline constexpr int kFormatDIF = 124;
inline constexpr int kFormatXLS = 125;
inline constexpr int kFormatXLSX = 126;
inline constexpr int kFormatWKS = 127;
inline constexpr int kFormatDBF = 128;
inline constexpr int kFormatHTML = 129;
inline constexpr int kFormatTEX = 130;
inline constexpr int kFormatXML = 131;
inline constexpr int kFormatWF1 = 133;
inline constexpr int kFormatDTA = 134;
inline constexpr int kFormatODBC = 135;
inline constexpr int kFormatRTF = 136;
inline constexpr int kFormatFree = 141;
inline constexpr int kFormatBinary = 142;
inline constexpr int kFormatFortran = 143;
inline constexpr int kFormatMatlab = 144;
inline constexpr int kFileTypeDefault = 1;      //!< file type answered when no row matches
inline constexpr int kFileTypePlainText = 2;    //!< plain text, also read as PRN variant 0
inline constexpr int kFileTypeProgram = 3;
inline constexpr int kFileTypeProcedure = 4;

// Flag bits of the format descriptors.
inline constexpr std::uint64_t kFormatHasReader = 1ull << 0;      //!< a reader exists
inline constexpr std::uint64_t kFormatFlagBit1 = 1ull << 1;       //!< stored only
inline constexpr std::uint64_t kFormatUsesUnit = 1ull << 2;       //!< read/written through a UNIT
inline constexpr std::uint64_t kFormatNoFile = 1ull << 3;         //!< database or service
inline constexpr std::uint64_t kFormatOwnLineText = 1ull << 5;    //!< text, UNIT opened binary
inline constexpr std::uint64_t kFormatNamedDatabase = 1ull << 6;  //!< UNIT may name a database
inline constexpr std::uint64_t kFormatBinaryFile = 1ull << 34;    //!< binary file
inline constexpr std::uint64_t kFormatFlagBit37 = 1ull << 37;     //!< stored only

//! Bit of the capability mask that enables the label shift of the table readers.
inline constexpr std::int32_t kFormatMaskLabelShift = 1 << 7;

//! Error number of an unknown or unsupported format.
inline constexpr int kErrorUnknownFormat = 1843;

//! One (keyword, code) entry of a keyword list: 16 bytes.
struct FormatKeyword {
  char key[12];       //!< upper-case keyword, NUL-terminated; empty for the blank key
  std::int32_t code;  //!< file-type code
};
static_assert(sizeof(FormatKeyword) == 16);

//! Base of keyword lists: its one operation answers the list.
class FORMATLOOKUP {
 public:
  virtual ~FORMATLOOKUP() = default;
  //! The list of (keyword, code) entries.
  virtual std::span<const FormatKeyword> Keywords() const = 0;
};

//! The FORMAT= keyword list of the data instructions.
class DataFormatLookup final : public FORMATLOOKUP {
 public:
  std::span<const FormatKeyword> Keywords() const override;
};

//! One row of the format descriptor table.
struct FormatDescriptor {
  std::int32_t code;
  const char* name;     //!< display name
  std::uint64_t flags;  //!< kFormat* flag bits
  std::int32_t mask;    //!< capability mask
};

//! What the system has for one data format: its reader and writer and their names.
struct DataFormatInfo {
  std::int32_t code;
  const char* reader_keyword;       //!< `EBaseRead::Keyword` of the reader (null: none)
  const char* reader_display_name;  //!< `EBaseRead::DisplayName` of the reader (null: none)
  int reader_variant;               //!< variant of a shared reader (PRN 0, CSV 1, TSD 2)
  bool has_reader;
  bool has_writer;
  const char* message_name;         //!< name given by ReportFormatNotSupported
};

//! FORMAT= option value to a code: null gives the default, "(" gives 143; error 1843 and
//! 100 when nothing matches.
int FormatCodeFromKeyword(const char* text, int default_code);
//! Matches text against a list (first four characters, then three); error 1843 and 100.
int LookupFormatCode(const char* text, const FORMATLOOKUP& list, int default_code);
//! Exact match of a key against the list's keywords; 100 when absent.
int FindFormatCode(const FORMATLOOKUP& list, const char* key);
//! Error 1843 naming the text given.
void ReportUnknownFormat(const char* text);
//! Error 1843 naming a known format that the instruction cannot use.
void ReportFormatNotSupported(int code);

//! The descriptor row of a code (null when the code is not in the table).
const FormatDescriptor* FindFormatDescriptor(int code);
//! Display name of a code (null when not in the table).
const char* FormatDisplayName(int code);
//! Flag bits of a code; a code missing from the table is a program bug.
std::uint64_t FormatFlags(int code);
//! Capability mask of a code; a code missing from the table is a program bug.
std::int32_t FormatMask(int code);
//! Whether the source is found through a named UNIT that may hold a database (bit 6).
bool FormatIsNamedDatabase(int code);
//! Whether the UNIT is opened in binary mode (bit 34 or bit 5).
bool FormatOpensUnitBinary(int code);
//! Whether the format uses no UNIT (bit 2 clear).
bool FormatUsesNoUnit(int code);
//! Whether the file is binary (bit 34).
bool FormatIsBinaryFile(int code);
//! Whether the format has a reader (bit 0).
bool FormatHasReaderFlag(int code);

//! Reader and writer of a data format code (null when the code is no data format).
const DataFormatInfo* FindDataFormat(int code);

//! File-type code for the file chooser and whether the format was in the table.
struct FileTypeAnswer {
  int file_type;  //!< 1 when not found
  int found;      //!< 1 when found, -1 when not
};
//! The file chooser's file type for a format code.
FileTypeAnswer FileTypeForFormat(int code);

}  // namespace quob::datafiles
