// Fuzz target: bytes from outside read as Office Open XML packages. An input whose first
// byte is odd is taken as the text of a worksheet part instead, put into a package with a
// workbook part, so that the sheet scan meets damaged XML directly.
#include <string>
#include <vector>

#include "datafiles/spreadsheets/xlsx_reader.h"
#include "datafiles/spreadsheets/zip_builder.h"
#include "fuzz/spreadsheet_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quob::datafiles::DataXLSX reader;
  if (size == 0 || (data[0] & 1) == 0) {
    quob::fuzzing::ReadSpreadsheet(reader, data, size);
    return 0;
  }
  quob::datafiles::ZipBuilder zip;
  zip.Add("xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" sheetId=\"1\"/></sheets></workbook>");
  zip.Add("xl/styles.xml", "<styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>");
  zip.Add("xl/sharedStrings.xml", "<sst><si><t>A</t></si><si><t>7</t></si></sst>");
  zip.Add("xl/worksheets/sheet1.xml", std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  std::vector<std::uint8_t> package;
  zip.Finish(package);
  quob::fuzzing::ReadSpreadsheet(reader, package.data(), package.size());
  return 0;
}
