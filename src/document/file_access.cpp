#include "document/file_access.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <optional>

#include "resources/messages.h"

namespace {

constexpr size_t FIRST_CAPACITY = 4096;
constexpr DWORD MAX_CHUNK = 1u << 30;

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

FileHandle openFile(const wchar_t* path, DWORD access, DWORD share, DWORD disposition) {
  HANDLE handle = CreateFileW(path, access, share, nullptr, disposition, 0, nullptr);
  return FileHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// A FILETIME counts 100 ns steps since 1601-01-01 UTC.
constexpr UnixSeconds FILETIME_STEPS_PER_SECOND = 10'000'000;
constexpr UnixSeconds SECONDS_FROM_1601_TO_1970 = 11'644'473'600;

UnixSeconds secondsSince1970(const FILETIME& time) {
  const std::uint64_t steps = (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return static_cast<UnixSeconds>(steps / FILETIME_STEPS_PER_SECOND) - SECONDS_FROM_1601_TO_1970;
}

// The size the file has now, as a first guess of what reading will bring.
std::uint64_t currentSize(HANDLE file) {
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) return 0;
  return static_cast<std::uint64_t>(size.QuadPart);
}

// The folder part of a path, with its separator; empty for a bare name.
std::wstring folderOf(const wchar_t* path) {
  std::wstring text(path);
  const size_t separator = text.find_last_of(L"\\/:");
  return separator == std::wstring::npos ? std::wstring() : text.substr(0, separator + 1);
}


bool exists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// Replacing a file deletes it, which a program holding it open may forbid.
// Asked before trying: a replacement that fails can leave files of its own
// in the folder.
bool mayReplace(const wchar_t* path) {
  return openFile(path, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING) != nullptr;
}

bool failWith(DWORD error) {
  SetLastError(error);
  return false;
}

// Removes the new file after a failed step, keeping that step's error.
bool discard(const std::wstring& fresh) {
  const DWORD error = GetLastError();
  DeleteFileW(fresh.c_str());
  return failWith(error);
}

}  // namespace

FileBytes readWholeFile(const wchar_t* path, size_t maxBytes) {
  FileBytes file;
  FileHandle handle = openFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  if (!handle) return file;
  const std::uint64_t expected = currentSize(handle.get());
  if (expected > maxBytes) {
    file.status = ReadStatus::TOO_LARGE;
    return file;
  }
  size_t capacity = std::max<size_t>(FIRST_CAPACITY, static_cast<size_t>(expected) + 64);
  file.buffer.resize(capacity);
  while (true) {
    const DWORD room = static_cast<DWORD>(std::min<size_t>(capacity - file.size, MAX_CHUNK));
    DWORD read = 0;
    if (!ReadFile(handle.get(), file.buffer.data() + file.size, room, &read, nullptr) || read == 0) break;
    file.size += read;
    if (file.size > maxBytes) {
      file.buffer.clear();
      file.status = ReadStatus::TOO_LARGE;
      return file;
    }
    if (file.size + 32 >= capacity) {
      capacity = capacity * 3 / 2 + 1;
      file.buffer.resize(capacity);
    }
  }
  file.buffer.resize(file.size + READ_PADDING);
  std::fill(file.buffer.begin() + file.size, file.buffer.end(), '\0');
  file.status = ReadStatus::OK;
  return file;
}

bool writeWholeFile(const wchar_t* path, const void* bytes, size_t count) {
  FileHandle handle = openFile(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
  if (!handle) return false;
  const char* next = static_cast<const char*>(bytes);
  size_t left = count;
  DWORD error = ERROR_SUCCESS;
  while (left > 0 && error == ERROR_SUCCESS) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(left, MAX_CHUNK));
    if (!WriteFile(handle.get(), next, chunk, &written, nullptr))
      error = GetLastError();
    else if (written == 0)
      error = ERROR_WRITE_FAULT;
    next += written;
    left -= written;
  }
  if (!CloseHandle(handle.release()) && error == ERROR_SUCCESS) error = GetLastError();
  return error == ERROR_SUCCESS || failWith(error);
}

bool writeFileSafely(const wchar_t* path, const std::function<bool(const wchar_t* target)>& write) {
  const DWORD attributes = GetFileAttributesW(path);
  const bool existed = attributes != INVALID_FILE_ATTRIBUTES;
  if (existed && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
    return failWith(ERROR_ACCESS_DENIED);
  if (existed && !mayReplace(path)) return false;
  std::optional<std::wstring> fresh = makeNewFileIn(folderOf(path));
  if (!fresh) return write(path);
  if (!write(fresh->c_str())) return discard(*fresh);
  // Replacing keeps the file's attributes; a plain move serves a new file.
  if (existed && ReplaceFileW(path, fresh->c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                              nullptr))
    return true;
  if (existed && exists(path)) return discard(*fresh);
  // The old file is gone (or there was none): the new content takes its name.
  // Where even that fails the text is still in the editor, which says so.
  return MoveFileExW(fresh->c_str(), path, MOVEFILE_REPLACE_EXISTING) != 0 || discard(*fresh);
}

std::wstring temporaryFolder() {
  std::wstring folder(MAX_PATH + 1, L'\0');
  DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  if (length > folder.size()) {
    folder.resize(length);
    length = GetTempPathW(length, folder.data());
  }
  folder.resize(length < folder.size() ? length : 0);
  return folder;
}

// GetTempFileNameW's names, made here because that call takes a MAX_PATH
// buffer: Windows refuses longer folders and Wine writes past the buffer.
std::optional<std::wstring> createUniqueFile(const std::wstring& folder,
                                             const std::function<bool(const wchar_t* name)>& create) {
  const DWORD start = static_cast<DWORD>(GetTickCount64()) ^ (GetCurrentProcessId() << 4);
  for (DWORD attempt = 0; attempt < 0x10000; ++attempt) {
    wchar_t name[16] = {};
    swprintf(name, 16, L"wel%04X.tmp", static_cast<unsigned>((start + attempt) & 0xFFFF));
    const std::wstring candidate = folder + name;
    if (create(candidate.c_str())) return candidate;
    if (GetLastError() != ERROR_FILE_EXISTS) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::wstring> makeNewFileIn(const std::wstring& folder) {
  return createUniqueFile(folder, [](const wchar_t* name) {
    return openFile(name, GENERIC_WRITE, 0, CREATE_NEW) != nullptr;
  });
}

std::optional<std::wstring> fullPath(const wchar_t* path) {
  SetLastError(ERROR_SUCCESS);
  DWORD units = GetFullPathNameW(path, 0, nullptr, nullptr);
  // A second try covers a current folder that grew between the two calls.
  for (int attempt = 0; attempt < 2 && units > 0; ++attempt) {
    std::wstring full(units, L'\0');
    const DWORD length = GetFullPathNameW(path, units, full.data(), nullptr);
    if (length > 0 && length < units) {
      full.resize(length);
      return full;
    }
    units = length;
  }
  if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_INVALID_NAME);
  return std::nullopt;
}

std::wstring systemErrorText(unsigned long error) {
  wchar_t text[512] = {};
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                      error, 0, text, 512, nullptr);
  std::wstring sentence(text, length);
  while (!sentence.empty() && (sentence.back() == L'\r' || sentence.back() == L'\n' || sentence.back() == L' '))
    sentence.pop_back();
  return sentence.empty() ? systemErrorNumber(error) : sentence;
}

UnixSeconds fileWriteTime(const wchar_t* path) {
  FileHandle handle = openFile(path, GENERIC_READ, 0, OPEN_EXISTING);
  if (!handle) return 0;
  FILETIME written = {};
  if (!GetFileTime(handle.get(), nullptr, nullptr, &written)) return 0;
  return secondsSince1970(written);
}

std::optional<FileStamp> fileStamp(const wchar_t* path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  FileStamp stamp;
  stamp.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  stamp.writeTime = secondsSince1970(data.ftLastWriteTime);
  return stamp;
}

UnixSeconds unixTimeNow() {
  FILETIME now = {};
  GetSystemTimeAsFileTime(&now);
  return secondsSince1970(now);
}
