// The keywords of graph file formats that the graph auto-save and export settings take.
#pragma once
#include <array>

namespace quob::graphics {

struct GraphFileKeyword {
  const char* keyword;
  int code;  //!< file-type code
};

inline constexpr int kBinaryGraphCode = 201;
inline constexpr int kZippedGraphCode = 214;

//! The list a format lookup matches a keyword against (four letters, then three).
inline constexpr std::array<GraphFileKeyword, 12> kGraphFileKeywords = {{{"QGF", 201},
    {"QGFZ", 214}, {"EPS", 203}, {"POR", 203}, {"LAN", 202}, {"PDF", 209}, {"LPDF", 210},
    {"WMF", 206}, {"PNG", 211}, {"JPEG", 212}, {"JPG", 212}, {"GIF", 213}}};

//! The list's text in the message of an unknown keyword (error 404).
inline constexpr const char* kGraphFileKeywordText =
    "QGF,QGFZ,LANDSCAPE(PS Landscape),PORTRAIT or EPS(PS Portrait),PDF,LPDF(PDF Landscape),WMF,"
    "PNG,JPEG or JPG,GIF";

}  // namespace quob::graphics
