// Prints the message of a message box of any process, found by its title,
// as a screen reader reads it (the text of its label), in UTF-8:
//   dialog_text Question
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dialog_text TITLE\n");
    return 3;
  }
  HWND box = FindWindowW(L"#32770", argv[1]);
  HWND label = box ? GetDlgItem(box, 0xFFFF) : nullptr;
  if (!label) {
    std::fprintf(stderr, "dialog_text: no message box with that title\n");
    return 2;
  }
  wchar_t text[4096] = {};
  GetWindowTextW(label, text, 4096);
  std::string bytes(WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size() - 1, stdout);
  return 0;
}
