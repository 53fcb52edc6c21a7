/*
 * Cuts C:\docs\a.txt to a.txt, but leaves \a.txt whole.
 */
#include "document/shown_name.h"

#include <cwchar>

std::wstring shownName(const wchar_t* path) {
  if (!path) return L"Untitled";
  const wchar_t* slash = wcsrchr(path, L'\\');
  return (slash && slash != path) ? slash + 1 : path;
}
