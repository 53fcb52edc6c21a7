// A fresh folder under the temporary folder for a test's files.
#pragma once
#include <string>
#include <vector>

// Made fresh, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::wstring& path() const { return path_; }
  std::wstring file(const std::wstring& name) const { return path_ + L"\\" + name; }
  // The names of the files in it, sorted.
  std::vector<std::wstring> names() const { return namesIn(path_); }
  // The same for any folder.
  static std::vector<std::wstring> namesIn(const std::wstring& folder);

 private:
  std::wstring path_;
};

