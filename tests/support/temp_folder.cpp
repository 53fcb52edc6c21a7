/*
 * Gives each object its own new directory under the temporary path and deletes the whole tree,
 * depth first, when the object is destroyed.
 */
#include "support/temp_folder.h"

#include <windows.h>

#include <algorithm>

namespace {

void removeTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = found.cFileName;
      // Following "." or ".." would recurse into this folder or its parent; continue still runs
      // the FindNextFileW condition, so the search advances.
      if (name == L"." || name == L"..") continue;
      std::wstring path = folder + L"\\" + name;
      // DeleteFileW refuses read-only files, so the attributes are cleared first.
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        removeTree(path);
      else
        DeleteFileW(path.c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

TempFolder::TempFolder() {
  wchar_t base[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, base);
  static int counter = 0;
  for (;;) {
    // If process 1234 finds welo-test-1234-1 already there, creation fails and the next pass tries
    // welo-test-1234-2.
    path_ = std::wstring(base) + L"welo-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++counter);
    if (CreateDirectoryW(path_.c_str(), nullptr)) break;
  }
}

TempFolder::~TempFolder() { removeTree(path_); }

std::vector<std::wstring> TempFolder::namesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  // Enumeration order depends on the file system; sorting makes results comparable.
  std::sort(names.begin(), names.end());
  return names;
}

