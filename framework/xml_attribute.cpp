// The attribute reader: a quote, characters and the five standard entities.
#include "framework/xml_attribute.h"

#include <cstring>

namespace quob::framework {

namespace {

constexpr std::size_t kEntityNameLimit = 31;

struct Entity {
  const char* name;
  char character;
};
constexpr Entity kEntities[] = {{"quot", '"'}, {"amp", '&'}, {"apos", '\''}, {"lt", '<'}, {"gt", '>'}};

// The entity after '&' ends at ';' or at the end of the text; the source moves past it.
char ReadEntity(const char*& source) {
  char name[kEntityNameLimit + 1];
  std::size_t length = 0;
  while (*source && *source != ';') {
    if (length < kEntityNameLimit) name[length++] = *source;
    ++source;
  }
  if (*source == ';') ++source;
  name[length] = 0;
  for (const Entity& e : kEntities)
    if (std::strcmp(name, e.name) == 0) return e.character;
  return ' ';
}

}  // namespace

void CopyXmlAttribute(char* destination, const char* source, std::size_t n) {
  if (n == 0) return;
  char quote = 0;
  if (*source == '"' || *source == '\'') quote = *source++;
  std::size_t length = 0;
  while (*source && *source != quote && length + 1 < n) {
    if (*source == '&') {
      ++source;
      destination[length++] = ReadEntity(source);
    } else {
      destination[length++] = *source++;
    }
  }
  destination[length] = 0;
}

}  // namespace quob::framework
