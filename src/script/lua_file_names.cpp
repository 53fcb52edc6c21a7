/*
 * Converts the narrow names that scripts pass into UTF-16, calls the wide C runtime or Win32
 * function with them, and turns names and messages that come back into script text again. Text
 * handed back in a caller's buffer goes through one bounded copy, which keeps it terminated. Pipes
 * and system commands also check for an interruption on both sides of the work, so these take the
 * Lua state.
 */
#include "script/lua_file_names.h"

#include <fcntl.h>
#include <io.h>

#include <cstring>
#include <cwchar>
#include <optional>
#include <string>

#include "document/file_access.h"
#include "document/program_folder.h"
#include "script/script_commands.h"
#include "script/script_hooks.h"
#include "script/script_text.h"

namespace {

std::wstring wide(const char* text) { return wideFromScript(text, std::strlen(text)); }

// Modes such as "rb" and "w+" are ASCII.
std::wstring wideMode(const char* mode) { return std::wstring(mode, mode + std::strlen(mode)); }

// Text that cannot be converted becomes an empty string, which the callers that need a name treat
// as failure.
std::string scriptText(const std::wstring& text) { return scriptBytes(text.data(), text.size()).value_or(""); }

// Copies text into a buffer of size bytes the way the ANSI calls do: cut to
// fit, never inside a UTF-8 character, and terminated. The length copied.
DWORD copyOut(const std::string& text, char* buffer, DWORD size) {
  if (size == 0) return 0;
  size_t length = text.size();
  if (length >= size) {
    // text[length] is the first byte left out; while it continues a character, the cut moves back
    // to that character's lead byte. With size 4 and the bytes 61 62 C3 A9, length goes from 3 to
    // 2 and only "ab" is copied.
    length = size - 1;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<DWORD>(length);
}

}  // namespace

FILE* scriptFileOpen(const char* path, const char* mode) {
  return _wfopen(wide(path).c_str(), wideMode(mode).c_str());
}

FILE* scriptFileReopen(const char* path, const char* mode, FILE* stream) {
  return _wfreopen(wide(path).c_str(), wideMode(mode).c_str(), stream);
}

FILE* scriptPipeOpen(lua_State* L, const char* command, const char* mode) {
  stopIfInterrupted(L);
  return openCommandPipe(wide(command), mode);
}

int scriptPipeClose(lua_State* L, FILE* stream) {
  const int status = closeCommandPipe(stream);
  // Checked only after the close, so an interruption cannot leave the stream open.
  stopIfInterrupted(L);
  return status;
}

int scriptFileRemove(const char* path) { return _wremove(wide(path).c_str()); }

int scriptFileRename(const char* from, const char* to) { return _wrename(wide(from).c_str(), wide(to).c_str()); }

char* scriptTemporaryName(char* buffer) {
  const std::optional<std::wstring> name = makeNewFileIn(temporaryFolder());
  if (!name) return nullptr;
  const std::string text = scriptText(*name);
  // The name is refused rather than cut, since a shortened one would point to another file; the
  // file just made is then deleted.
  if (text.empty() || text.size() >= SCRIPT_TEMPORARY_NAME_BYTES) {
    DeleteFileW(name->c_str());
    return nullptr;
  }
  copyOut(text, buffer, SCRIPT_TEMPORARY_NAME_BYTES);
  return buffer;
}

FILE* scriptTemporaryFile() {
  HANDLE handle = INVALID_HANDLE_VALUE;
  const bool made = createUniqueFile(temporaryFolder(), [&handle](const wchar_t* name) {
    handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    return handle != INVALID_HANDLE_VALUE;
  }).has_value();
  if (!made) return nullptr;
  // Ownership moves from handle to descriptor to stream, so each failure closes only the latest
  // owner; closing that also closes the handle, which deletes the file.
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  FILE* file = _fdopen(descriptor, "w+b");
  if (!file) _close(descriptor);
  return file;
}

char* scriptEnvironmentValue(const char* name) {
  static std::string value;  // read by the holder of scriptLock, copied at once
  const wchar_t* found = _wgetenv(wide(name).c_str());
  if (!found) return nullptr;
  // The returned pointer lasts until the next lookup that finds a variable.
  value = scriptText(found);
  return value.data();
}

int scriptSystemCommand(lua_State* L, const char* command) {
  if (!command) return _wsystem(nullptr);  // is there a command processor?
  stopIfInterrupted(L);
  const int status = runScriptCommand(wide(command));
  stopIfInterrupted(L);
  return status;
}

DWORD scriptModuleFileName(HMODULE module, char* buffer, DWORD size) {
  if (module) return GetModuleFileNameA(module, buffer, size);
  const std::string file = scriptText(programFile());
  if (file.empty()) return 0;
  const DWORD copied = copyOut(file, buffer, size);
  // For a 20-byte path and size 10, 9 bytes are copied and 10 is returned.
  if (copied == file.size()) return copied;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;  // as the ANSI call says that a name was cut
}

HMODULE scriptLoadLibrary(const char* path) { return LoadLibraryW(wide(path).c_str()); }

DWORD scriptFormatMessage(DWORD flags, const void* source, DWORD id, DWORD language, char* buffer,
                          DWORD size, va_list* arguments) {
  wchar_t message[1024];
  // The allocate flag is masked out because it would make the call treat message as the place for
  // a pointer.
  const DWORD units = FormatMessageW(flags & ~FORMAT_MESSAGE_ALLOCATE_BUFFER, source, id, language, message,
                                     static_cast<DWORD>(std::size(message)), arguments);
  if (units == 0) return 0;
  // The result counts bytes of script text, not UTF-16 units.
  return copyOut(scriptText(std::wstring(message, units)), buffer, size);
}
