// The update list read whole, the file names that stay in the target folder and the
// download addresses formed from "Long".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/updater/procedure_download.h"
#include "services/updater/update_list.h"

namespace quob::services::updater {
namespace {

// Checks the list parser and the name and address rules on texts held in memory, with no server,
// file or dialog. This helper builds one list entry whose tag, "Procedure" text and name can vary,
// so a test can tell which of them decides that a record is offered. The last test runs tables of
// inputs through the two checks that a download depends on.
std::string FileElement(const std::string& tag, const std::string& procedure, const std::string& name) {
  return "<" + tag + "><Procedure>" + procedure + "</Procedure><Short>" + name + "</Short><Long>host/" + name +
         "</Long><Description>about " + name + "</Description><Categories>c</Categories></" + tag + ">\n";
}

std::vector<std::string> Names(const std::vector<ProcedureRecord>& records) {
  std::vector<std::string> names;
  for (const ProcedureRecord& r : records) names.push_back(r.short_name);
  return names;
}

// Of the five elements, "Other" stands before the first "File" and is passed over, and "true" is
// not "TRUE". "Extra" counts although its tag differs, since only the starting element must be a
// "File". The last one is kept with an empty name because its "Short" begins with an element, not
// text.
TEST(UpdateList, OfferedFilesFromTheFirstFileOn) {
  const std::string text = "<?xml version=\"1.0\"?>\r\n<!-- list -->\r\n<Root>\r\n" + FileElement("Other", "TRUE", "before.src") +
                           FileElement("File", "TRUE", "a.src") + FileElement("File", "true", "lower.src") +
                           FileElement("Extra", "TRUE", "b.src") +
                           "<File><Procedure>TRUE</Procedure><Short><b>x</b></Short></File>\r\n</Root>\r\n";
  std::vector<ProcedureRecord> records;
  ASSERT_EQ(ParseUpdateList(text.data(), text.size(), records), UpdateListResult::kRead);
  EXPECT_EQ(Names(records), (std::vector<std::string>{"a.src", "b.src", ""}));
  EXPECT_EQ(records[0].long_address, "host/a.src");
  EXPECT_EQ(records[0].description, "about a.src");
  EXPECT_EQ(records[0].categories, "c");
  EXPECT_EQ(records[2].long_address, "");  // absent
}

TEST(UpdateList, LongListsParseWholeAndFaultsAreTold) {
  std::string text = "<Root>\n";
  const std::string long_text(300, 'd');
  for (int i = 0; i < 2000; ++i) text += FileElement("File", "TRUE", "p" + std::to_string(i) + ".src");
  text += "<File><Procedure>TRUE</Procedure><Short>last.src</Short><Description>" + long_text +
          "</Description></File>\n</Root>\n";
  // Makes sure that the cut at 100000 characters further down really removes something.
  ASSERT_GT(text.size(), 100000u);
  std::vector<ProcedureRecord> records;
  ASSERT_EQ(ParseUpdateList(text.data(), text.size(), records), UpdateListResult::kRead);
  ASSERT_EQ(records.size(), 2001u);
  EXPECT_EQ(records.back().short_name, "last.src");
  // The 300 letters written come back as 255, the field limit.
  EXPECT_EQ(records.back().description, long_text.substr(0, 255));

  const struct {
    const char* text;
    UpdateListResult result;
  } faults[] = {{"not xml at all <", UpdateListResult::kNotXml},
                {"<Root><File></Root>", UpdateListResult::kNotXml},
                {"", UpdateListResult::kNotXml},
                {"<List><File/></List>", UpdateListResult::kNoRoot},
                {"<Root/>", UpdateListResult::kRead}};
  // The records vector still holds 2001 entries here. "<Root/>" counts as read although it offers
  // nothing, unlike a document with another top element.
  for (const auto& f : faults) {
    const std::string t = f.text;
    EXPECT_EQ(ParseUpdateList(t.data(), t.size(), records), f.result) << f.text;
  }
  // A list cut short loses its closing tags: it is not read.
  const std::string cut = text.substr(0, 100000);
  EXPECT_EQ(ParseUpdateList(cut.data(), cut.size(), records), UpdateListResult::kNotXml);
}

TEST(ProcedureFiles, PlainNamesAndAddresses) {
  const struct {
    const char* name;
    bool plain;
  } names[] = {{"a.src", true}, {"x..src", true}, {"../x.src", false}, {"a/b.src", false}, {"a\\b.src", false},
               {".", false},    {"..", false},    {"C:x", false},      {"", false},        {"a\tb", false}};
  // "x..src" shows that two dots inside a name are allowed.
  for (const auto& n : names) EXPECT_EQ(IsPlainFileName(n.name), n.plain) << n.name;

  const struct {
    const char* long_address;
    const char* server;
    const char* address;
  } addresses[] = {
      {"www.example.org/procs/a.src", "https://maker.example", "https://www.example.org/procs/a.src"},
      {"127.0.0.1:8080/a.src", "http://127.0.0.1:9", "http://127.0.0.1:8080/a.src"},
      {"www.example.org/a.src", "http://127.0.0.1:9", ""},  // plain HTTP off this machine
      {"http://www.example.org/a.src", "https://m", ""},
      {"www.example.org", "https://m", ""},
      {"/a.src", "https://m", ""},
      {"user@host/a.src", "https://m", ""},
      {"host:/a.src", "https://m", ""},
      {"host:80x/a.src", "https://m", ""},
      {"host/a b.src", "https://m", ""},
      {"host/a\\b", "https://m", ""},
      {"-host/a", "https://m", ""},
  };
  for (const auto& a : addresses) EXPECT_EQ(ProcedureAddress(a.long_address, a.server), a.address) << a.long_address;
}

}  // namespace
}  // namespace quob::services::updater
