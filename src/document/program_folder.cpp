#include "document/program_folder.h"

#include <windows.h>

namespace {
// Long enough for any path the system can give.
constexpr DWORD MAX_MODULE_UNITS = 1u << 16;
}  // namespace

std::wstring programFile() {
  // A name that fills the buffer may have been cut: try again with more room.
  for (DWORD units = MAX_PATH; units <= MAX_MODULE_UNITS; units *= 2) {
    std::wstring name(units, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), units);
    if (length == 0) return {};
    if (length < units) {
      name.resize(length);
      return name;
    }
  }
  return {};
}

std::wstring programFolder() {
  std::wstring folder = programFile();
  folder.erase(folder.find_last_of(L'\\') + 1);
  return folder;
}

std::wstring pathBesideProgram(const wchar_t* name) { return programFolder() + name; }
