#include "script_objects/directory_functions.h"

#include <dirent.h>
#include <windows.h>

#include <cwchar>
#include <string>

#include "lauxlib.h"
#include "script/script_text.h"
#include "script_objects/object_helpers.h"
#include "resources/messages.h"

namespace {

constexpr char DIRECTORY_CLASS[] = "DIR*";

// The block of a "DIR*" object: the open stream, or null once closed. The
// wide stream lists every name, whatever its characters.
struct DirectoryObject {
  _WDIR* stream;
};

DirectoryObject* checkDirectory(lua_State* L) {
  return checkObject<DirectoryObject>(L, 1, DIRECTORY_CLASS);
}

DirectoryObject* checkOpenDirectory(lua_State* L) {
  DirectoryObject* directory = checkDirectory(L);
  if (!directory->stream) luaL_error(L, DIRECTORY_CLOSED);
  return directory;
}

// The one way a stream ends: close, collection and the end of the listing.
void closeDirectory(DirectoryObject* directory) {
  if (!directory->stream) return;
  _wclosedir(directory->stream);
  directory->stream = nullptr;
}

int directoryNext(lua_State* L) {
  DirectoryObject* directory = checkOpenDirectory(L);
  if (const _wdirent* entry = _wreaddir(directory->stream)) {
    // The object stays on the stack while the name is copied: collecting it
    // would close the stream that holds the name.
    pushScriptText(L, entry->d_name, std::wcslen(entry->d_name));
    return 1;
  }
  closeDirectory(directory);
  return 0;
}

int directoryRewind(lua_State* L) {
  _wrewinddir(checkOpenDirectory(L)->stream);
  return 0;
}

// Also the collector: a block of another size that a script gave the
// metatable holds no stream, and its collection must not raise.
int directoryClose(lua_State* L) {
  void* block = luaL_checkudata(L, 1, DIRECTORY_CLASS);
  if (lua_objlen(L, 1) == sizeof(DirectoryObject)) closeDirectory(static_cast<DirectoryObject*>(block));
  return 0;
}

// Pushes a new "DIR*" object for the path at argument 1 (default "."); pushes
// nothing and returns false when the path names no directory.
bool pushOpenedDirectory(lua_State* L) {
  const std::wstring path = optPath(L, 1, ".").value_or(std::wstring());
  // The object exists before the stream, so nothing can raise with a stream
  // that no object owns.
  const DirectoryObject closed = {nullptr};
  auto* directory = static_cast<DirectoryObject*>(newObject(L, &closed, sizeof closed, DIRECTORY_CLASS));
  directory->stream = path.empty() ? nullptr : _wopendir(path.c_str());
  if (directory->stream) return true;
  lua_pop(L, 1);
  return false;
}

int ioOpendir(lua_State* L) { return pushOpenedDirectory(L) ? 1 : 0; }

int ioFiles(lua_State* L) {
  if (!pushOpenedDirectory(L)) return 0;
  luaL_getmetafield(L, -1, "next");
  lua_insert(L, -2);
  lua_pushnil(L);
  return 3;
}

DWORD attributesOf(lua_State* L) {
  const std::optional<std::wstring> path = checkPath(L, 1);
  return path ? GetFileAttributesW(path->c_str()) : INVALID_FILE_ATTRIBUTES;
}

int isFile(lua_State* L) {
  const DWORD attributes = attributesOf(L);
  lua_pushboolean(L, attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY));
  return 1;
}

int isDir(lua_State* L) {
  const DWORD attributes = attributesOf(L);
  lua_pushboolean(L, attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
  return 1;
}

const luaL_Reg DIRECTORY_METHODS[] = {
    {"next", directoryNext}, {"rewind", directoryRewind}, {"close", directoryClose}, {nullptr, nullptr}};
const luaL_Reg IO_FUNCTIONS[] = {{"opendir", ioOpendir}, {"files", ioFiles}, {nullptr, nullptr}};
const luaL_Reg GLOBAL_FUNCTIONS[] = {{"isfile", isFile}, {"isdir", isDir}, {nullptr, nullptr}};

}  // namespace

void registerDirectoryFunctions(lua_State* L) {
  lua_settop(L, 0);
  registerClass(L, DIRECTORY_CLASS, DIRECTORY_METHODS);
  // Collection closes through the very function close is.
  lua_getfield(L, -1, "close");
  lua_setfield(L, -2, "__gc");
  lua_pop(L, 1);
  registerLibraryFunctions(L, "io", IO_FUNCTIONS);
  registerLibraryFunctions(L, "_G", GLOBAL_FUNCTIONS);
}
