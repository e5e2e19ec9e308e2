// Series dragged between lists: the selected lines' records under the MIME type
// "application/x-series-list", and their drop into another list.
#pragma once
#include <QMimeData>
#include <memory>

namespace quob::datawindows {

class EDataDocument;

//! The selected lines of a list with their values; null when nothing is selected.
std::unique_ptr<QMimeData> MakeSeriesMimeData(EDataDocument& source);
//! Whether a list takes the data: series from another list that accepts drops.
bool CanDropSeries(const QMimeData& data, const EDataDocument& target, const EDataDocument* source);
//! Copies the dragged series into the list; answers the number stored (0 when refused).
int DropSeriesMimeData(const QMimeData& data, EDataDocument& target, const EDataDocument* source);
//! Starts a drag of the selected lines from a widget (copy only); answers whether the series
//! were dropped somewhere.
bool StartSeriesDrag(QObject* widget, EDataDocument& source);

}  // namespace quob::datawindows
