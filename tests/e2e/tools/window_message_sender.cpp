// Sends the editor's main window messages from another process, as any
// desktop program could:
//   window_message_sender copydata REQUEST PATH     a request carrying PATH
//   window_message_sender copydata REQUEST --units N  N units of data, terminated
//   window_message_sender post SELECTOR LPARAM       the private message, posted
// Prints "reply N" for a sent message (or "no reply"); exits 2 without a window.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

HWND editorWindow() { return FindWindowW(L"WeloWnd10", nullptr); }

int sendCopyData(HWND window, ULONG_PTR request, std::wstring data) {
  COPYDATASTRUCT copy = {request, static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)), data.data()};
  DWORD_PTR reply = 0;
  if (!SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), SMTO_NORMAL, 5000,
                           &reply)) {
    std::printf("no reply\n");
    return 1;
  }
  std::printf("reply %lu\n", static_cast<unsigned long>(reply));
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  HWND window = editorWindow();
  if (!window) {
    std::printf("no editor window\n");
    return 2;
  }
  const std::wstring kind = argc > 1 ? argv[1] : L"";
  if (kind == L"copydata" && argc == 4)
    return sendCopyData(window, std::wcstoul(argv[2], nullptr, 10), argv[3]);
  if (kind == L"copydata" && argc == 5 && std::wstring(argv[3]) == L"--units")
    return sendCopyData(window, std::wcstoul(argv[2], nullptr, 10),
                        std::wstring(std::wcstoul(argv[4], nullptr, 10), L'A'));
  if (kind == L"post" && argc == 4)
    return PostMessageW(window, WM_USER, std::wcstoul(argv[2], nullptr, 0),
                        static_cast<LPARAM>(std::wcstoul(argv[3], nullptr, 0)))
               ? 0
               : 1;
  std::printf("usage: copydata REQUEST PATH | copydata REQUEST --units N | post SELECTOR LPARAM\n");
  return 3;
}
