// The FRED list windows: categories, data sources and a source's releases; opening a line
// opens the next lists and the series windows.
#pragma once
#include <string>
#include <vector>

#include "framework/documents/list_document.h"
#include "services/browsers/fred_series_rows.h"

namespace quob::services::browsers {

//! One line of a category, source or release list.
struct FREDListEntry {
  std::string name;       //!< at most 199 characters
  std::string id;         //!< at most 9 characters
  std::string parent_id;  //!< at most 9 characters (kept, not used)
};

//! The entries of a reply: one per line holding "<kind " (without regard to case); false
//! when the request failed or no entry was read.
bool FetchFREDList(std::vector<FREDListEntry>& entries, const std::string& url, const std::string& kind);

//! The categories below one category ("0": the top of the tree).
class FREDCategoryBrowser : public framework::documents::EListDocument {
 public:
  FREDCategoryBrowser(std::string kind, std::string list_id);
  //! Reloads the list; false (the lines unchanged) when nothing was read.
  bool Refresh();
  //! The entry's name; false past the last line. Lines are never shown selected.
  bool GetLine(std::int64_t i, std::string& text, bool& selected) const override;
  //! The series window, then the subcategories, of the line's category.
  bool OpenItem(long line) override;
  virtual std::string GetListURL() const;
  //! On 1027 a list reloaded since the last paint has its lines reset (ResetLines).
  void Notify(int code, long argument) override;
  bool NeedsRepaint() const { return repaint_; }
  const std::vector<FREDListEntry>& Entries() const { return entries_; }

 protected:
  const FREDListEntry* EntryOfLine(long line) const;
  std::string kind_;
  std::string list_id_;

 private:
  std::vector<FREDListEntry> entries_;
  bool repaint_ = false;
};

//! Every data source of the service.
class FREDSourceBrowser : public FREDCategoryBrowser {
 public:
  FREDSourceBrowser() : FREDCategoryBrowser("source", "") {}
  bool OpenItem(long line) override;  //!< the releases of the line's source
  std::string GetListURL() const override;
};

//! The releases of one source.
class FREDReleaseBrowser : public FREDCategoryBrowser {
 public:
  explicit FREDReleaseBrowser(std::string source_id) : FREDCategoryBrowser("release", std::move(source_id)) {}
  bool OpenItem(long line) override;  //!< the series of the line's release, even none
  std::string GetListURL() const override;
};

//! What the browsers open of the series-list windows above the services.
struct FREDBrowserHooks {
  //! Shows a series window of the loaded rows with the title (kind "category" or
  //! "release" and the id let it fetch the values).
  void (*show_series)(const std::string& kind, const std::string& id, std::vector<FREDSeriesRow> rows,
                      const std::string& title) = nullptr;
};
FREDBrowserHooks& GetFREDBrowserHooks();

//! "FRED(online)": the top categories, or "Can't open FRED browser".
void ShowFREDCategories();
//! "FRED(other sources)": the data sources, or "Can't Open FRED Browser".
void ShowFREDSources();

}  // namespace quob::services::browsers
