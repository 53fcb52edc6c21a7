// The fuzzer's other half: from a process of its own, as any desktop
// program could, it keeps posting the editor keys, menu commands and script
// commands, and answers whatever dialog the editor has open (message boxes,
// file dialogs, script windows, the still-running question) with OK, Cancel,
// Yes or No, now or a little later, so that modal loops run while the rest
// arrives.
//   fuzz_sender SEED     until the editor's window is gone; one line per action
//   fuzz_sender ping     whether the editor answers within ten seconds (exit 0)
//   fuzz_sender stacks [all]  where each thread of the editor is (or of every
//                        other process: the sender, Wine's own), after a hang
#include <windows.h>
#include <dbghelp.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

constexpr wchar_t MAIN_CLASS[] = L"WeloWnd10";
constexpr int EDIT_CONTROL_ID = 10001;
constexpr int SCRIPT_FIELD_ID = 1002;
constexpr UINT SCRIPT_COMMAND_FIRST = 20000;
constexpr UINT SCRIPT_COMMANDS = 24;

// Every built-in command but those that end the editor or start another
// one (Exit, Open in a new instance, the emergency exit).
constexpr UINT COMMANDS[] = {1001, 1002, 1003, 1004, 1005, 1090, 1091, 1101, 1102, 1103, 1104, 1105,
                             1106, 1107, 1108, 1109, 1110, 1111, 1112, 1113, 1114, 1201, 1202, 1203,
                             1210, 1212, 1213, 1215, 1219, 1222, 1250, 1251, 1252, 1253, 1254, 1255,
                             1256, 1298, 1299, 1400};
constexpr UINT ANSWERS[] = {IDOK, IDCANCEL, IDYES, IDNO, IDOK, IDCANCEL};

// The same minimal standard generator as the script side.
struct Random {
  unsigned long long state;
  explicit Random(unsigned long long seed) : state(seed % 2147483646 + 1) {}
  unsigned next() {
    state = state * 16807 % 2147483647;
    return static_cast<unsigned>(state);
  }
  unsigned below(unsigned n) { return next() % n; }
  bool chance(unsigned percent) { return below(100) < percent; }
};

DWORD editorProcess = 0;

// Straight to the output handle, a line at a time.
void say(const char* format, ...) {
  char line[256];
  int length = std::snprintf(line, sizeof line, "%lu ", static_cast<unsigned long>(GetTickCount64()));
  va_list arguments;
  va_start(arguments, format);
  length += std::vsnprintf(line + length, sizeof line - length - 1, format, arguments);
  va_end(arguments);
  if (length > static_cast<int>(sizeof line) - 2) length = sizeof line - 2;
  line[length++] = '\n';
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(length), &written, nullptr);
}

HWND mainWindow() { return FindWindowW(MAIN_CLASS, nullptr); }

// The editor's visible dialogs. Windows that move in the z-order meanwhile
// can lead the search round in a circle, so it stops at one seen before.
std::vector<HWND> openDialogs() {
  std::vector<HWND> dialogs, seen;
  for (HWND window = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); window && seen.size() < 2000;
       window = FindWindowExW(nullptr, window, L"#32770", nullptr)) {
    if (std::find(seen.begin(), seen.end(), window) != seen.end()) break;
    seen.push_back(window);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == editorProcess && IsWindowVisible(window)) dialogs.push_back(window);
  }
  return dialogs;
}

// A key as the edit control receives it from the keyboard: down, its
// character when it has one, up.
void postKey(HWND edit, UINT key, wchar_t character) {
  const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  PostMessageW(edit, WM_KEYDOWN, key, 1 | (scan << 16));
  if (character) PostMessageW(edit, WM_CHAR, character, 1 | (scan << 16));
  PostMessageW(edit, WM_KEYUP, key, 1 | (scan << 16) | (1u << 30) | (1u << 31));
}

// Whether the editor takes a message now, as a typist sees it answer: Wine's
// control can take most of a second a key on a long wrapped line, and keys
// posted without pause then pile up by the thousand.
bool editorAnswers(HWND main) {
  DWORD_PTR reply = 0;
  return SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 50, &reply) != 0;
}

// Keys only while the editor keeps up, as a typist waits for a slow editor.
void typeSomething(Random& random, HWND main) {
  HWND edit = GetDlgItem(main, EDIT_CONTROL_ID);
  if (!edit || !editorAnswers(main)) return;
  static constexpr struct {
    UINT key;
    wchar_t character;
  } keys[] = {{VK_RETURN, L'\r'}, {VK_UP, 0},    {VK_DOWN, 0},  {VK_HOME, 0},     {VK_TAB, L'\t'},
              {VK_BACK, L'\b'},   {VK_DELETE, 0}, {VK_LEFT, 0},  {VK_RIGHT, 0},    {VK_END, 0}};
  if (random.chance(60)) {
    const wchar_t letter = static_cast<wchar_t>(L'a' + random.below(26));
    say("type %c", static_cast<char>(letter));
    postKey(edit, VkKeyScanW(letter) & 0xFF, letter);
    return;
  }
  const auto& key = keys[random.below(sizeof keys / sizeof keys[0])];
  say("key %u", key.key);
  postKey(edit, key.key, key.character);
}

void postCommand(HWND main, UINT id) {
  say("command %u", id);
  PostMessageW(main, WM_COMMAND, id, 0);
}

bool isErrorReport(HWND dialog) {
  wchar_t title[16] = {};
  GetWindowTextW(dialog, title, 16);
  return std::wcscmp(title, L"Script error") == 0;
}

// Error reports pile up under interruptions; the other dialogs, modal ones
// above all, must not wait behind them.
HWND pickDialog(Random& random, const std::vector<HWND>& dialogs) {
  std::vector<HWND> others;
  for (HWND dialog : dialogs)
    if (!isErrorReport(dialog)) others.push_back(dialog);
  const std::vector<HWND>& from = !others.empty() && random.chance(80) ? others : dialogs;
  return from[random.below(static_cast<unsigned>(from.size()))];
}

// The system's Open and Save as dialogs, by their file name field.
bool isFileDialog(HWND dialog) { return GetDlgItem(dialog, 0x47C) || GetDlgItem(dialog, 0x480); }

// The system's file dialog gets one answer at a time, as from a user: posted
// answers that pile up while it works on one (its own boxes, browsing into a
// folder) take it apart under Wine, which is no fault of the editor's.
bool mayAnswerFileDialog(HWND dialog) {
  static HWND last = nullptr;
  static ULONGLONG lastTime = 0;
  if (dialog == last && GetTickCount64() - lastTime < 500) return false;
  last = dialog;
  lastTime = GetTickCount64();
  return true;
}

void answerDialog(Random& random) {
  const std::vector<HWND> dialogs = openDialogs();
  if (dialogs.empty()) return;
  HWND dialog = pickDialog(random, dialogs);
  UINT answer = ANSWERS[random.below(sizeof ANSWERS / sizeof ANSWERS[0])];
  if (isFileDialog(dialog)) {
    if (!mayAnswerFileDialog(dialog)) return;
    answer = random.chance(80) ? IDCANCEL : IDOK;
  }
  // The title as plain ASCII: the C runtime's printf stops writing for good
  // at a character the console's code page lacks.
  wchar_t wide[32] = {};
  GetWindowTextW(dialog, wide, 32);
  char title[32] = {};
  for (int i = 0; i < 31 && wide[i]; ++i) title[i] = wide[i] >= L' ' && wide[i] < 0x7F ? static_cast<char>(wide[i]) : '?';
  // A list (a choice window) gets an item picked first, so OK chooses one.
  HWND field = GetDlgItem(dialog, SCRIPT_FIELD_ID);
  wchar_t fieldClass[16] = {};
  if (field) GetClassNameW(field, fieldClass, 16);
  if (std::wcscmp(fieldClass, L"ListBox") == 0 && random.chance(80))
    PostMessageW(field, LB_SETCURSEL, random.below(4), 0);
  say("answer %u to %p [%s]%s", answer, static_cast<void*>(dialog), title,
      IsWindowEnabled(dialog) ? "" : " (disabled)");
  // The fatal-error message names where the backup and the crash report went.
  if (std::strcmp(title, "Error") == 0) {
    wchar_t text[512] = {};
    GetWindowTextW(GetDlgItem(dialog, 0xFFFF), text, 512);
    char shown[512] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, shown, sizeof shown, nullptr, nullptr);
    for (char& c : shown)
      if (c == '\r' || c == '\n') c = ' ';
    say("  it says: %s", shown);
  }
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
}

// Real keys, through the system's input, for what only the keyboard state
// shows: Ctrl+Break for the watcher, Ctrl+Tab for the message loop.
void pressKeys(Random& random) {
  static constexpr struct {
    UINT modifier, key;
    unsigned weight;
  } chords[] = {{VK_CONTROL, VK_CANCEL, 1}, {VK_CONTROL, VK_TAB, 4}, {0, VK_F3, 2},
                {VK_SHIFT, VK_F3, 2},       {0, VK_F4, 2},           {VK_CONTROL, 'Z', 2}};
  unsigned total = 0;
  for (const auto& chord : chords) total += chord.weight;
  unsigned pick = random.below(total);
  for (const auto& chord : chords) {
    if (pick >= chord.weight) {
      pick -= chord.weight;
      continue;
    }
    say("press %u+%u", chord.modifier, chord.key);
    if (chord.modifier) keybd_event(static_cast<BYTE>(chord.modifier), 0, 0, 0);
    keybd_event(static_cast<BYTE>(chord.key), 0, 0, 0);
    keybd_event(static_cast<BYTE>(chord.key), 0, KEYEVENTF_KEYUP, 0);
    if (chord.modifier) keybd_event(static_cast<BYTE>(chord.modifier), 0, KEYEVENTF_KEYUP, 0);
    return;
  }
}

// One tick, every few milliseconds: mostly an answer, now and then a key or
// a command, at about the pace of a quick typist (slower when the editor is).
void act(Random& random, HWND main) {
  const unsigned n = random.below(1000);
  if (n < 300)
    answerDialog(random);
  else if (n < 380)
    typeSomething(random, main);
  else if (n < 440)
    postCommand(main, SCRIPT_COMMAND_FIRST + random.below(SCRIPT_COMMANDS));
  else if (n < 460)
    postCommand(main, COMMANDS[random.below(sizeof COMMANDS / sizeof COMMANDS[0])]);
  else if (n < 465)
    pressKeys(random);
}

int ping() {
  HWND main = mainWindow();
  DWORD_PTR reply = 0;
  if (!main || !SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &reply)) {
    std::printf("the editor does not answer\n");
    return 1;
  }
  return 0;
}

// One thread's frames as module+offset, the way the crash report gives them.
void printStack(HANDLE process, DWORD thread) {
  HANDLE handle = OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION, FALSE, thread);
  if (!handle) return;
  std::printf("thread %lu\n", static_cast<unsigned long>(thread));
  SuspendThread(handle);
  CONTEXT context = {};
  context.ContextFlags = CONTEXT_FULL;
  if (GetThreadContext(handle, &context)) {
    STACKFRAME64 frame = {};
    frame.AddrPC.Offset = context.Eip;
    frame.AddrFrame.Offset = context.Ebp;
    frame.AddrStack.Offset = context.Esp;
    frame.AddrPC.Mode = frame.AddrFrame.Mode = frame.AddrStack.Mode = AddrModeFlat;
    for (int depth = 0; depth < 48; ++depth) {
      if (!StackWalk64(IMAGE_FILE_MACHINE_I386, process, handle, &frame, &context, nullptr,
                       SymFunctionTableAccess64, SymGetModuleBase64, nullptr) ||
          !frame.AddrPC.Offset)
        break;
      const DWORD64 base = SymGetModuleBase64(process, frame.AddrPC.Offset);
      IMAGEHLP_MODULE64 module = {};
      module.SizeOfStruct = sizeof module;
      const bool known = base && SymGetModuleInfo64(process, base, &module);
      std::printf("  #%d %s+0x%lx\n", depth, known ? module.ModuleName : "?",
                  static_cast<unsigned long>(frame.AddrPC.Offset - base));
    }
  }
  // Frames of code built without frame pointers hide from the walk: the
  // values on the stack that point into a module's code show them.
  std::printf("  on the stack:");
  for (DWORD offset = 0; offset < 16 * 1024; offset += 4) {
    DWORD value = 0;
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(context.Esp + offset), &value, 4, &read)) break;
    const DWORD64 base = value > 0x10000 ? SymGetModuleBase64(process, value) : 0;
    IMAGEHLP_MODULE64 module = {};
    module.SizeOfStruct = sizeof module;
    if (base && SymGetModuleInfo64(process, base, &module) && std::strncmp(module.ModuleName, "welo", 4) == 0)
      std::printf(" welo+0x%lx", static_cast<unsigned long>(value - base));
  }
  std::printf("\n");
  ResumeThread(handle);
  CloseHandle(handle);
}

void printProcessStacks(DWORD process) {
  HANDLE handle = OpenProcess(PROCESS_ALL_ACCESS, FALSE, process);
  if (!handle || !SymInitialize(handle, nullptr, TRUE)) return;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == process) printStack(handle, entry.th32ThreadID);
  CloseHandle(snapshot);
  SymCleanup(handle);
  CloseHandle(handle);
}

// The editor's threads; with "all", those of every other process.
int stacks(bool all) {
  HWND main = mainWindow();
  DWORD editor = 0;
  if (main) GetWindowThreadProcessId(main, &editor);
  if (!all) {
    if (!editor) return 2;
    printProcessStacks(editor);
    std::fflush(stdout);
    return 0;
  }
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == GetCurrentProcessId() || entry.th32ProcessID == editor) continue;
    std::printf("process %lu %ls\n", static_cast<unsigned long>(entry.th32ProcessID), entry.szExeFile);
    printProcessStacks(entry.th32ProcessID);
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 2 && std::wcscmp(argv[1], L"ping") == 0) return ping();
  if (argc >= 2 && std::wcscmp(argv[1], L"stacks") == 0)
    return stacks(argc > 2 && std::wcscmp(argv[2], L"all") == 0);
  if (argc != 2) {
    std::printf("usage: fuzz_sender SEED | fuzz_sender ping | fuzz_sender stacks\n");
    return 3;
  }
  Random random(std::wcstoull(argv[1], nullptr, 10));
  HWND main = nullptr;
  for (int i = 0; i < 600 && !main; ++i, Sleep(50)) main = mainWindow();
  if (!main) {
    std::printf("no editor window\n");
    return 2;
  }
  GetWindowThreadProcessId(main, &editorProcess);
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, editorProcess);
  say("editor process %lu", static_cast<unsigned long>(editorProcess));
  for (unsigned tick = 1; IsWindow(main) && (!process || WaitForSingleObject(process, 0) == WAIT_TIMEOUT); ++tick) {
    if (tick % 2000 == 0) say("tick %u, %u dialogs open", tick, static_cast<unsigned>(openDialogs().size()));
    act(random, main);
    // Now and then a pause, as any typist makes: a dialog appears only once
    // its thread finds no message waiting.
    Sleep(tick % 64 == 0 ? 40 : 2 + random.below(4));
  }
  say("the editor is gone");
  return 0;
}
