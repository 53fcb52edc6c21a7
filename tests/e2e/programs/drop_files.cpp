// Drops files on an editor window the way the shell does: builds the HDROP
// block and posts WM_DROPFILES to the editor window with the given title.
//   drop_files.exe "notes.txt - Welo" C:\path\one.txt [C:\path\two.txt ...]
// The shell builds the block inside the receiving process. From outside, this
// program writes it into the editor's memory instead: a fixed global block is
// its own address, which is what DragQueryFileW reads (the editor's DragFinish
// then fails to free it, harmlessly, under Wine).
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// DROPFILES, then every name with its terminator, then one more terminator.
std::vector<char> buildDrop(const std::vector<std::wstring>& names) {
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

// The block's address inside the window's process, or nullptr.
void* placeInProcessOf(HWND window, const std::vector<char>& block) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
  if (!process) return nullptr;
  void* address = VirtualAllocEx(process, nullptr, block.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (address && !WriteProcessMemory(process, address, block.data(), block.size(), nullptr)) address = nullptr;
  CloseHandle(process);
  return address;
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments || count < 3) {
    std::fprintf(stderr, "usage: drop_files TITLE FILE...\n");
    return 2;
  }
  HWND target = FindWindowW(L"WeloWnd10", arguments[1]);
  if (!target) {
    std::fprintf(stderr, "drop_files: no editor window with that title\n");
    return 1;
  }
  void* drop = placeInProcessOf(target, buildDrop(std::vector<std::wstring>(arguments + 2, arguments + count)));
  LocalFree(arguments);
  if (!drop || !PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) {
    std::fprintf(stderr, "drop_files: the drop could not be posted\n");
    return 1;
  }
  return 0;
}
