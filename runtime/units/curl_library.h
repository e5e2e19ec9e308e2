// The transfer library, loaded the first time a page is fetched: a batch run that fetches
// nothing does not pay for loading it and the libraries it needs at every start.
#pragma once
#include <curl/curl.h>

#include <string>

namespace quob::runtime {

//! The library's entry points the pages use.
struct CurlLibrary {
  CURLcode (*global_init)(long flags);
  void (*global_cleanup)();
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL* easy);
  CURLcode (*easy_perform)(CURL* easy);
  CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
  curl_slist* (*slist_append)(curl_slist* list, const char* text);
  void (*slist_free_all)(curl_slist* list);
};

//! The loaded library (loaded once, by the first caller); none when it cannot be loaded, with
//! the reason in *reason.
const CurlLibrary* LoadCurlLibrary(std::string* reason);

//! Puts a stand-in transport in place of the library (null restores it); for tests. Pages
//! must be made after the change and destroyed before the next one.
void SetCurlLibraryForTesting(const CurlLibrary* stand_in);

}  // namespace quob::runtime
