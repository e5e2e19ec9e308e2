/*
 * Carries the selected series of one list to another as a single block of bytes. StartSeriesDrag
 * has the selection encoded and runs the drag until it ends. At the receiving list the drop
 * repeats the acceptance test and decodes the bytes before it stores anything, so undecodable data
 * leaves the target unchanged.
 */
#include "datawindows/qt/series_mime.h"

#include <QDrag>
#include <string>
#include <vector>

#include "datawindows/data_document.h"
#include "datawindows/series_drag_records.h"

namespace quob::datawindows {

std::unique_ptr<QMimeData> MakeSeriesMimeData(EDataDocument& source) {
  if (source.SelectedKeys().empty()) return nullptr;
  const std::string bytes = EncodeSelectedSeries(source);
  auto data = std::make_unique<QMimeData>();
  data->setData(kSeriesListMime, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return data;
}

bool CanDropSeries(const QMimeData& data, const EDataDocument& target, const EDataDocument* source) {
  // The lists are compared by address; a null source differs from every target and passes.
  return source != &target && data.hasFormat(kSeriesListMime) && target.CanAcceptDrop();
}

int DropSeriesMimeData(const QMimeData& data, EDataDocument& target, const EDataDocument* source) {
  if (!CanDropSeries(data, target, source)) return 0;
  const QByteArray bytes = data.data(kSeriesListMime);
  std::vector<DraggedSeries> series;
  if (!DecodeSeries(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), series)) return 0;
  return DropSeriesInto(target, series);
}

bool StartSeriesDrag(QObject* widget, EDataDocument& source) {
  std::unique_ptr<QMimeData> data = MakeSeriesMimeData(source);
  if (data == nullptr) return false;
  auto* drag = new QDrag(widget);  // the widget owns the drag
  // The drag takes ownership of the data, hence the release.
  drag->setMimeData(data.release());
  return drag->exec(Qt::CopyAction) == Qt::CopyAction;
}

}  // namespace quob::datawindows
