// The news window over QScintilla.
#include "app/projects/qt/news_document.h"

#include <Qsci/qsciscintilla.h>

#include "framework/colours.h"

namespace quob::projects {
namespace {

using Base = QsciScintillaBase;
namespace news = services::news;

// Scintilla takes colours as 0xBBGGRR, the order Colour already has in its low 24 bits, so it is
// enough to cut off the bits above them.
long SciColour(framework::Colour c) { return static_cast<long>(c & 0xFFFFFF); }

}  // namespace

ENewsDocument::ENewsDocument() {
  SetupNewsEditor();
  // The widget is also the context object, so the connection ends with it. The second argument,
  // the modifier keys, is dropped.
  QObject::connect(&Widget(), &Base::SCN_HOTSPOTCLICK, &Widget(), [this](int position, int) { OnLinkClick(position); });
}

void ENewsDocument::SetupNewsEditor() {
  QsciScintilla& w = Widget();
  w.SendScintilla(Base::SCI_SETWRAPMODE, 1UL);
  const framework::Colour back = framework::colours::WindowBackground();
  const framework::Colour text = framework::colours::WindowText();
  const framework::Colour hot = framework::colours::HotLight();
  for (const int style : {news::kNewsTextStyle, news::kNewsLinkStyle}) {
    w.SendScintilla(Base::SCI_STYLESETFONT, static_cast<uintptr_t>(style), "Arial");
    w.SendScintilla(Base::SCI_STYLESETSIZE, static_cast<unsigned long>(style), 16L);
    w.SendScintilla(Base::SCI_STYLESETBACK, static_cast<unsigned long>(style), SciColour(back));
  }
  w.SendScintilla(Base::SCI_STYLESETFORE, static_cast<unsigned long>(news::kNewsTextStyle), SciColour(text));
  w.SendScintilla(Base::SCI_STYLESETFORE, static_cast<unsigned long>(news::kNewsLinkStyle), SciColour(hot));
  w.SendScintilla(Base::SCI_STYLESETHOTSPOT, static_cast<unsigned long>(news::kNewsLinkStyle), 1L);
}

void ENewsDocument::OnLinkClick(long position) { news::OpenNewsLinkAt(links_, position); }

// Read-only is lifted first because Scintilla ignores changes to a read-only document, and it is
// set again once the text is in.
void ENewsDocument::Fill(const news::NewsModel& model) {
  QsciScintilla& w = Widget();
  SetReadOnly(false);
  Editor().SetText(model.text);
  // Each run sets its own start, since SCI_SETSTYLING styles from the current styling position;
  // start and length count bytes, not characters.
  for (const news::NewsRun& run : model.runs) {
    w.SendScintilla(Base::SCI_STARTSTYLING, static_cast<unsigned long>(run.start));
    w.SendScintilla(Base::SCI_SETSTYLING, static_cast<unsigned long>(run.length), static_cast<long>(run.style));
  }
  // The links are copied because ShowNewsUpdate's model ends with that call, while clicks come
  // later.
  links_ = model.links;
  title_ = "News Update";
  // Without this, an undo could take the news text away again.
  Editor().EmptyUndoBuffer();
  SetModified(false);
  SetReadOnly(true);
  Editor().SetSelection(0, 0);
}

std::unique_ptr<ENewsDocument> ShowNewsUpdate() {
  news::NewsModel model;
  // The feed is read before the window is made, so a failure leaves no widget behind.
  if (!news::FetchNewsFeed(news::GetNewsFeedURL(), model)) return nullptr;
  auto window = std::make_unique<ENewsDocument>();
  window->Fill(model);
  return window;
}

}  // namespace quob::projects
