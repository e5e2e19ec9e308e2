// The FRED list windows and the two commands that open the first ones.
#include "services/browsers/fred_category_browser.h"

#include <memory>

#include "runtime/application_hooks.h"
#include "runtime/text/string_utils.h"
#include "runtime/units/web_page.h"
#include "services/browser_windows.h"
#include "services/browsers/fred_reply_lines.h"

namespace quob::services::browsers {

namespace {

inline constexpr int kModelessEnded = 1027;

void ShowSeries(const std::string& kind, const std::string& id, std::vector<FREDSeriesRow> rows,
                const std::string& title) {
  // Without an installed hook the rows are simply discarded.
  if (auto show = GetFREDBrowserHooks().show_series) show(kind, id, std::move(rows), title);
}

}  // namespace

FREDBrowserHooks& GetFREDBrowserHooks() {
  static FREDBrowserHooks hooks;
  return hooks;
}

// The result is false both for a failed request and for a reply with no matching line; entries is
// empty in either case.
bool FetchFREDList(std::vector<FREDListEntry>& entries, const std::string& url, const std::string& kind) {
  entries.clear();
  runtime::WebPage page;
  if (!page.Get(url.c_str(), false)) return false;
  // The trailing blank keeps the enclosing list element out: kind "release" gives "<release ",
  // which "<releases " does not contain.
  const std::string pattern = "<" + kind + " ";
  std::string line;
  while (ReadReplyLine(page, line)) {
    if (runtime::FindSubstring(line.c_str(), pattern.c_str(), true) == nullptr) continue;
    // A matching line yields exactly one entry, in reply order.
    entries.push_back(FREDListEntry{LineAttribute(line, "name", 199), LineAttribute(line, "id", 9),
                                    LineAttribute(line, "parent_id", 9)});
  }
  return !entries.empty();
}

FREDCategoryBrowser::FREDCategoryBrowser(std::string kind, std::string list_id)
    : kind_(std::move(kind)), list_id_(std::move(list_id)) {
  // Cut here once, so each address built from the id later carries at most 19 characters.
  if (list_id_.size() > 19) list_id_.resize(19);
}

std::string FREDCategoryBrowser::GetListURL() const {
  return FREDAddress("/fred/category/children", "category_id", list_id_);
}

std::string FREDSourceBrowser::GetListURL() const { return FREDAddress("/fred/sources", nullptr, ""); }

std::string FREDReleaseBrowser::GetListURL() const {
  return FREDAddress("/fred/source/releases", "source_id", list_id_);
}

bool FREDCategoryBrowser::Refresh() {
  std::vector<FREDListEntry> entries;
  // Fetching into a local list leaves the old entries and their lines untouched when the request
  // fails or finds nothing.
  if (!FetchFREDList(entries, GetListURL(), kind_)) return false;
  entries_ = std::move(entries);
  SetCount(0, false);
  Reserve(static_cast<std::int64_t>(entries_.size()), false);
  // The key is the entry's index in entries_, which EntryOfLine reads back through KeyAt;
  // replacing or reordering entries_ means adding the lines anew.
  for (std::size_t i = 0; i < entries_.size(); ++i) AddItem(i, true);
  repaint_ = true;
  return true;
}

bool FREDCategoryBrowser::GetLine(std::int64_t i, std::string& text, bool& selected) const {
  const FREDListEntry* entry = EntryOfLine(static_cast<long>(i));
  if (entry == nullptr) return false;
  text = entry->name;
  selected = false;
  return true;
}

// The pointer leads into entries_, so it holds only until the next Refresh replaces them. Null
// covers both a line out of range and a key with no entry.
const FREDListEntry* FREDCategoryBrowser::EntryOfLine(long line) const {
  if (line < 0 || line >= Count()) return nullptr;
  const std::uint64_t key = KeyAt(line);
  return key < entries_.size() ? &entries_[key] : nullptr;
}

void FREDCategoryBrowser::Notify(int code, long argument) {
  // The views draw the lines again from GetLine.
  if (code == kModelessEnded && repaint_) {
    // Cleared before the lines are reset, so one Refresh causes one reset even if ResetLines leads
    // back here.
    repaint_ = false;
    ResetLines(Count() - 1, 0);
  }
  EListDocument::Notify(code, argument);
}

// One category can open two windows, its series and its subcategories. True means only that the
// line had an entry, even if neither window opened.
bool FREDCategoryBrowser::OpenItem(long line) {
  const FREDListEntry* entry = EntryOfLine(line);
  if (entry == nullptr) return false;
  // A copy, because the page request below pumps messages while it runs and the id and name are
  // still needed after it.
  const FREDListEntry chosen = *entry;
  std::vector<FREDSeriesRow> rows;
  if (LoadFREDSeriesRows("category", chosen.id, rows) && !rows.empty())
    ShowSeries("category", chosen.id, std::move(rows), "FRED - Series from " + chosen.name);
  auto children = std::make_unique<FREDCategoryBrowser>("category", chosen.id);
  // A category without children makes Refresh fail, so its browser is discarded instead of shown
  // empty.
  if (children->Refresh() && children->Count() > 0) {
    children->SetTitle("FRED - Subcategories of " + chosen.name);
    ShowBrowserWindow(std::move(children));
  }
  return true;
}

bool FREDSourceBrowser::OpenItem(long line) {
  const FREDListEntry* entry = EntryOfLine(line);
  if (entry == nullptr) return false;
  // The chosen source's id becomes the new browser's list id, which its GetListURL sends as
  // source_id.
  auto releases = std::make_unique<FREDReleaseBrowser>(entry->id);
  if (releases->Refresh()) {
    releases->SetTitle("FRED - Releases from " + entry->name);
    ShowBrowserWindow(std::move(releases));
  }
  return true;
}

bool FREDReleaseBrowser::OpenItem(long line) {
  const FREDListEntry* entry = EntryOfLine(line);
  if (entry == nullptr) return false;
  std::vector<FREDSeriesRow> rows;
  // Unlike a category, a release passes its rows on even when there are none.
  LoadFREDSeriesRows("release", entry->id, rows);
  ShowSeries("release", entry->id, std::move(rows), "FRED - Series from " + entry->name);
  return true;
}

void ShowFREDCategories() {
  // The id "0" is sent as category_id, so the top list comes from the same children request as
  // every subcategory list.
  auto browser = std::make_unique<FREDCategoryBrowser>("category", "0");
  if (!browser->Refresh()) {
    runtime::AlertBox("Can't open FRED browser");
    return;
  }
  browser->SetTitle("FRED - Main Categories");
  ShowBrowserWindow(std::move(browser));
}

void ShowFREDSources() {
  auto browser = std::make_unique<FREDSourceBrowser>();
  if (!browser->Refresh()) {
    runtime::AlertBox("Can't Open FRED Browser");
    return;
  }
  browser->SetTitle("FRED - Data Sources");
  ShowBrowserWindow(std::move(browser));
}

}  // namespace quob::services::browsers
