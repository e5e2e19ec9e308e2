// The painted status bar: a 42-pixel band with the active document's status text.
#pragma once
#include <QWidget>

namespace quob::framework::qt {

inline constexpr int kBandHeight = 42;  //!< height of the tool bar and of the status bar

//! The frame's status bar ("Status").
class StatusBand : public QWidget {
 public:
  explicit StatusBand(QWidget* parent = nullptr);
  void SetText(const QString& text);
  const QString& Text() const { return text_; }
  bool Painting() const { return painting_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  bool painting_ = false;
};

}  // namespace quob::framework::qt
