// The block the shell hands over with WM_DROPFILES: DROPFILES, then every
// name with its terminator, then one more terminator. Header only, so the
// end-to-end tools build it the same way as the tests.
#pragma once
#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

inline std::vector<char> dropBlock(const std::vector<std::wstring>& names) {
  size_t units = 1;
  for (const std::wstring& name : names) units += name.size() + 1;
  std::vector<char> block(sizeof(DROPFILES) + units * sizeof(wchar_t), 0);
  auto* drop = reinterpret_cast<DROPFILES*>(block.data());
  drop->pFiles = sizeof(DROPFILES);
  drop->pt = {40, 40};
  drop->fNC = FALSE;
  drop->fWide = TRUE;
  auto* at = reinterpret_cast<wchar_t*>(drop + 1);
  for (const std::wstring& name : names) {
    std::memcpy(at, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
    at += name.size() + 1;
  }
  return block;
}
