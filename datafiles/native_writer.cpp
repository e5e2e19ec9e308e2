// The writer of the native data file: drives a QUOBCore with a cursor of its own.
#include "datafiles/native_writer.h"

#include "runtime/memory/object_memory.h"

namespace quob::datafiles {

//! The format state: the core and the writer's own cursor (temporary memory).
struct CopyQUOB::CONTENT : public runtime::ETempObject {
  QUOBCore core;
  QUOBCursor* cursor = QUOBCore::NewCursor();
};

CopyQUOB::CopyQUOB() : content_(new CONTENT) {}

CopyQUOB::~CopyQUOB() { delete content_; }

QUOBCore& CopyQUOB::Core() { return content_->core; }

void CopyQUOB::BeginFile(ECopySource&) {
  QUOBCore& core = content_->core;
  core.AttachUnit(unit, false);
  core.InitHeader(core.Version());
}

void CopyQUOB::BeginSeries(const CopyInfo& info, const SeriesInfo& comments) {
  QUOBCore& core = content_->core;
  core.AddSeries(0);
  *content_->cursor = QUOBCursor{};
  core.SetCursor(content_->cursor);
  core.SetSeriesName(info.name);
  runtime::ECalendar calendar;
  info.calendar.CopyFromEntry(info.first, calendar);
  core.SetCalendar(calendar);
  char block[2 * kNativeCommentSlot] = {};
  std::snprintf(block, kNativeCommentSlot, "%s", comments.comment1);
  std::snprintf(block + kNativeCommentSlot, kNativeCommentSlot, "%s", comments.comment2);
  core.SetComments(comments.comment_lines, block);
}

void CopyQUOB::WriteValue(const CopyInfo& info) { content_->core.AppendValue(info.value); }

void CopyQUOB::EndSeries(const CopyInfo&) {
  content_->core.FlushData();
  content_->core.WriteDirectoryRecord();
}

void CopyQUOB::EndFile() { content_->core.Flush(); }

}  // namespace quob::datafiles
