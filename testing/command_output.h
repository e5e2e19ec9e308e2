#pragma once
// What an outside command (pdfinfo, pdftotext, soffice…) prints, for tests that check our
// files with other programs.
#include <cstdio>
#include <string>

namespace quob::test_support {

//! The command's standard output whole ("" when it cannot be started).
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

//! The page count pdfinfo reads; −1 when it reads none.
inline int PdfPages(const std::string& path) {
  const std::string info = CommandOutput("pdfinfo " + path);
  const std::size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

}  // namespace quob::test_support
