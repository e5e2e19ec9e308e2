// The editor's font: EDITFACE at EDITSIZE points, always a fixed-pitch face. A face that
// is not installed becomes the face fontconfig gives for it when that is fixed-pitch (the
// metric-compatible one, as Liberation Mono for "Courier New"), else the system's
// fixed-pitch face: program text and output tables never show in a proportional face.
#pragma once
#include <QFont>
#include <QString>

namespace quob::editor {

//! The installed fixed-pitch face that stands for face.
QString FixedPitchFace(const QString& face);
//! EDITFACE ("Courier New" when empty) resolved by FixedPitchFace, at EDITSIZE points (10
//! when not positive), read now: a changed setting reaches the windows made afterwards.
QFont EditorFont();

}  // namespace quob::editor
