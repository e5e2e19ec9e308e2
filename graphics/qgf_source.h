// The binary graph source: reads the records of a picture and performs them on a player.
// Every count read from the recording is checked against the bytes left, so a damaged or
// hostile file ends the play instead of reading without bound.
#pragma once
#include <cstdint>
#include <memory>

#include "graphics/graph_source.h"
#include "graphics/qgf_picture.h"

namespace quob::graphics {

class QGFSource : public GraphSource {
 public:
  //! Takes the picture.
  explicit QGFSource(QGFPicture* picture);
  ~QGFSource() override;

  int NextOpcode() override;
  void Rewind() override;
  void EndPage() override;
  void Perform(int opcode) override;
  //! A binary copy: the header with its size fields, then the records unchanged.
  int Save(const char* path) override;
  //! Saves into an open file (the caller closes it); false when a write fails.
  bool SaveTo(std::FILE* file);

  QGFPicture& Picture() { return *picture_; }
  //! Whether a record was found damaged (the play then ended).
  bool Damaged() const { return damaged_; }

 class Reader;  //!< the field reader of one record

 private:
  std::unique_ptr<QGFPicture> picture_;
  std::int64_t position_ = 0;
  bool damaged_ = false;
};

}  // namespace quob::graphics
