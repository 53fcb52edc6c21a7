/*
 * Finds, names, reads and deletes the recovery copies on disk, and tells whether the process
 * behind one still runs. A search goes through the candidate folders, filters by file name,
 * decodes each file and keeps only intact copies whose owner is gone, so another running
 * instance's copy is left alone. Ownership rests on process id plus creation time, the pair
 * thisProcess yields and isRunning checks. Files that cannot be read or decoded are passed over
 * without an error.
 */
#include "document/recovery_files.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cwchar>
#include <memory>

#include "document/file_access.h"
#include "document/program_folder.h"

namespace {

constexpr wchar_t COPY_PREFIX[] = L"welo-";
constexpr wchar_t COPY_EXTENSION[] = L".copy";

std::wstring withBackslash(std::wstring folder) {
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  return folder;
}

std::wstring localAppData() {
  wchar_t value[MAX_PATH * 4] = {};
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", value, static_cast<DWORD>(std::size(value)));
  // On success the length excludes the final zero; when the buffer is too small it is the size
  // needed, so a result of at least the buffer's size means nothing usable was stored.
  if (length > 0 && length < std::size(value)) return value;
  wchar_t folder[MAX_PATH] = {};
  if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) return folder;
  return {};
}

std::uint64_t asNumber(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

std::optional<std::uint64_t> startOf(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return std::nullopt;
  return asNumber(created);
}

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};

// FindFirstFileW ignores case and also tests short names, so its matches are checked again here,
// exactly. A leftover ending in ".copy.tmp" fails.
bool isCopyName(const std::wstring& name) {
  return name.starts_with(COPY_PREFIX) && name.ends_with(COPY_EXTENSION);
}

std::optional<FoundCopy> orphanAt(const std::wstring& file) {
  std::optional<RecoveryCopy> copy = readRecoveryCopy(file);
  if (!copy || isRunning(copy->owner)) return std::nullopt;
  return FoundCopy{file, std::move(*copy)};
}

}  // namespace

std::vector<std::wstring> recoveryFolders() {
  std::vector<std::wstring> folders{pathBesideProgram(L"recovery\\")};
  const std::wstring local = localAppData();
  if (!local.empty()) folders.push_back(withBackslash(local) + L"Welo\\recovery\\");
  return folders;
}

bool makeRecoveryFolder(const std::wstring& folder) {
  std::wstring path = folder;
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  // ERROR_PATH_NOT_FOUND means the parent is missing. Only that one level is made: for
  // ...\Welo\recovery without Welo, Welo is created first, then recovery.
  if (CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return true;
  if (GetLastError() != ERROR_PATH_NOT_FOUND) return false;
  const size_t parent = path.find_last_of(L'\\');
  if (parent == std::wstring::npos || !CreateDirectoryW(path.substr(0, parent).c_str(), nullptr)) return false;
  return CreateDirectoryW(path.c_str(), nullptr) != 0;
}

std::wstring newCopyName() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  wchar_t name[64] = {};
  // Process id as 8 hex digits, then the time as 16: id 4660 gives "welo-00001234", the time and
  // ".copy", 34 characters in all.
  swprintf(name, std::size(name), L"%ls%08lX%016llX%ls", COPY_PREFIX, GetCurrentProcessId(),
           static_cast<unsigned long long>(asNumber(now)), COPY_EXTENSION);
  return name;
}

ProcessIdentity thisProcess() {
  static const ProcessIdentity self{GetCurrentProcessId(), startOf(GetCurrentProcess()).value_or(0)};
  return self;
}

bool isRunning(const ProcessIdentity& process) {
  HANDLE opened = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process.id);
  // Access denied proves that a process has this id; other errors count as no such process.
  if (!opened) return GetLastError() == ERROR_ACCESS_DENIED;
  std::unique_ptr<void, HandleCloser> handle(opened);
  DWORD exitCode = 0;
  if (GetExitCodeProcess(opened, &exitCode) && exitCode != STILL_ACTIVE) return false;
  // The id may have been given to another process since.
  const std::optional<std::uint64_t> start = startOf(opened);
  // An unreadable start time counts as running, so a copy is not taken from a live owner on a
  // guess.
  return !start || *start == process.start;
}

std::optional<RecoveryCopy> readRecoveryCopy(const std::wstring& file) {
  const FileBytes bytes = readWholeFile(file.c_str());
  if (bytes.status != ReadStatus::OK) return std::nullopt;
  return decodeRecoveryCopy(std::string_view(bytes.buffer.data(), bytes.size));
}

std::vector<FoundCopy> orphanedCopies() {
  std::vector<FoundCopy> found;
  for (const std::wstring& folder : recoveryFolders()) {
    WIN32_FIND_DATAW entry;
    const std::wstring pattern = folder + COPY_PREFIX + L"*" + COPY_EXTENSION;
    HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) continue;
    do {
      // In a do-while, continue goes to the condition, so the search still advances.
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY || !isCopyName(entry.cFileName)) continue;
      if (std::optional<FoundCopy> copy = orphanAt(folder + entry.cFileName)) found.push_back(std::move(*copy));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  // Stable: copies of the same second keep the order of their folders.
  std::stable_sort(found.begin(), found.end(), [](const FoundCopy& a, const FoundCopy& b) {
    return a.copy.details.time < b.copy.details.time;
  });
  return found;
}

std::optional<FoundCopy> orphanedCopy(const std::wstring& name) {
  // With a separator or colon the name could point outside the folder it is appended to.
  if (!isCopyName(name) || name.find_first_of(L"\\/:") != std::wstring::npos) return std::nullopt;
  for (const std::wstring& folder : recoveryFolders())
    if (std::optional<FoundCopy> copy = orphanAt(folder + name)) return copy;
  return std::nullopt;
}

void discardCopies(const std::vector<FoundCopy>& copies) {
  for (const FoundCopy& found : copies) {
    DeleteFileW(found.file.c_str());
    // Tried after each file; with several copies in a folder, only the removal after the last can
    // succeed.
    RemoveDirectoryW(found.file.substr(0, found.file.find_last_of(L'\\')).c_str());  // only once empty
  }
}
