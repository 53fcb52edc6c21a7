// Drops files on an editor window as the shell would: builds the HDROP block
// and posts WM_DROPFILES to the editor window with the given title.
//   drop_files "notes.txt - Welo" C:\path\one.txt [C:\path\two.txt ...]
// The shell builds the block inside the receiving process, and a block made
// here would mean nothing there. So this program writes it into the editor's
// memory instead: a fixed global block is its own address, which is all that
// DragQueryFileW reads. The editor's DragFinish then fails to free it, which
// Wine shrugs off; this trick belongs to this test program only.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/drop_block.h"

namespace {

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};

// The block's address inside the window's process, or nullptr.
void* placeInProcessOf(HWND window, const std::vector<char>& block) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  std::unique_ptr<void, HandleCloser> process(
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId));
  if (!process) return nullptr;
  void* address = VirtualAllocEx(process.get(), nullptr, block.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (address && !WriteProcessMemory(process.get(), address, block.data(), block.size(), nullptr))
    return nullptr;
  return address;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: drop_files TITLE FILE...\n");
    return 3;
  }
  HWND target = FindWindowW(L"WeloWnd10", argv[1]);
  if (!target) {
    std::fprintf(stderr, "drop_files: no editor window with that title\n");
    return 2;
  }
  void* drop = placeInProcessOf(target, dropBlock(std::vector<std::wstring>(argv + 2, argv + argc)));
  if (!drop || !PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) {
    std::fprintf(stderr, "drop_files: the drop could not be posted\n");
    return 1;
  }
  return 0;
}
