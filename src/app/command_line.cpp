#include "app/command_line.h"

#include <cctype>
#include <cstring>

namespace {
bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
}  // namespace

std::string commandLineFileName(const char* commandLine) {
  if (!commandLine) return {};
  const char* p = commandLine;
  // A switch is the slash, any blanks and a run of non-blanks; the character
  // after it goes with it. Switches carry no meaning.
  while (*p == '/') {
    ++p;
    while (*p && isBlank(*p)) ++p;
    if (!*p) return {};
    while (*p && !isBlank(*p)) ++p;
    if (*p) ++p;
  }
  if (*p == '"') {
    ++p;
    const char* close = std::strchr(p, '"');
    return close ? std::string(p, close) : std::string(p);
  }
  return std::string(p);
}
