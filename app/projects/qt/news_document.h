// The news window: the feed's headlines and details as read-only styled text in a text
// window, each headline a hotspot whose click opens its address through the browser's
// allow-list.
#pragma once
#include <memory>
#include <vector>

#include "app/editor/qt/qt_text_window.h"
#include "services/news/news_feed.h"

namespace quob::projects {

class ENewsDocument : public editor::QtTextWindow {
 public:
  ENewsDocument();
  //! Wrap at words; styles 101 and 102 in "Arial" 16, 102 a hotspot.
  void SetupNewsEditor();
  void AddLink(const services::news::NewsLink& link) { links_.push_back(link); }
  //! A click on a hotspot at a text position: the first covering row's address to the
  //! browser; nothing happens outside every row.
  void OnLinkClick(long position);
  //! Writes the model's text and styles, its links, the title "News Update"; unchanged,
  //! read-only, the caret at the start.
  void Fill(const services::news::NewsModel& model);
  const std::vector<services::news::NewsLink>& Links() const { return links_; }
  const std::string& WindowTitle() const { return title_; }

 private:
  std::vector<services::news::NewsLink> links_;
  std::string title_;
};

//! "News...": fetches the feed and opens a window over it; null (quietly) on any failure.
std::unique_ptr<ENewsDocument> ShowNewsUpdate();

}  // namespace quob::projects
