/*
 * Writes a text report of a crash: cause, thread, last script run, memory, registers and two views
 * of the stack. noteFault copies the first fault into static storage, writeCrashReport later
 * chooses a folder, and writeCrashReportTo fills the file one line at a time through a fixed
 * buffer. The last part, the dbghelp walk, is handed through walkRequest and two events to a
 * waiting thread. prepareCrashReports must have run beforehand, since it starts that thread and
 * notes the program's path and base.
 */
#include "app/crash_report.h"

#include <dbghelp.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <iterator>

#include "app/editor_state.h"
#include "editing/window_memory.h"
#include "script/script_run_note.h"
#include "version.h"

namespace {

// ---- text in a fixed buffer, written a line at a time ----

class ReportLine {
 public:
  // The handle is borrowed and its owner closes it. Two ReportLines may share one file if the
  // first has ended its line before the second starts.
  explicit ReportLine(HANDLE file) : file_(file) {}
  // Bytes beyond CAPACITY are dropped, so a long name cannot overrun the buffer.
  ReportLine& text(const char* s) {
    while (*s && length_ < CAPACITY) buffer_[length_++] = *s++;
    return *this;
  }
  // digits 0: as many as the value needs.
  ReportLine& hex(std::uint32_t value, int digits = 8) {
    // For 0x1234 the shifts by 4, 8 and 12 leave something and the shift by 16 leaves zero, so
    // four digits are used. Stopping at 8 keeps the shift below 32, where it would be undefined.
    if (digits == 0)
      for (digits = 1; digits < 8 && (value >> (4 * digits)) != 0;) ++digits;
    char digitsText[11] = "0x";
    for (int i = 0; i < digits; ++i) digitsText[2 + i] = "0123456789ABCDEF"[(value >> (4 * (digits - 1 - i))) & 0xF];
    digitsText[2 + digits] = '\0';
    return text(digitsText);
  }
  // Digits come out lowest first and are then turned round. With minimumDigits 2, 7 gives '7',
  // then '0', and reads "07"; the do loop makes a plain 0 print as "0". A 64-bit value has at most
  // 20 digits, so 24 bytes hold it with the terminator.
  ReportLine& number(std::uint64_t value, int minimumDigits = 1) {
    char reversed[24];
    int n = 0;
    do {
      reversed[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value || n < minimumDigits);
    char digitsText[24];
    for (int i = 0; i < n; ++i) digitsText[i] = reversed[n - 1 - i];
    digitsText[n] = '\0';
    return text(digitsText);
  }
  // Ends the line and writes it.
  void end() {
    text("\r\n");
    DWORD written = 0;
    WriteFile(file_, buffer_, static_cast<DWORD>(length_), &written, nullptr);
    // The buffer is emptied whether or not the write succeeded, so the next line starts fresh.
    length_ = 0;
  }

 private:
  static constexpr int CAPACITY = 600;
  HANDLE file_;
  char buffer_[CAPACITY];
  int length_ = 0;
};

// ---- where an address lies ----

struct ModulePlace {
  std::uintptr_t base = 0;
  // One UTF-16 unit takes at most three bytes in UTF-8, hence the factor.
  char name[MAX_PATH * 3] = "";  // UTF-8, the file name alone
};

// The program's own place, noted by prepareCrashReports.
ModulePlace program;

// A file name alone, as UTF-8.
bool nameFromPath(const wchar_t* path, ModulePlace& place) {
  // The length -1 has the terminator converted too. A name that does not fit makes the conversion
  // return 0, and so this function false.
  const wchar_t* name = std::wcsrchr(path, L'\\');
  name = name ? name + 1 : path;
  return WideCharToMultiByte(CP_UTF8, 0, name, -1, place.name, sizeof place.name, nullptr, nullptr) != 0;
}

// A library's name as its export directory gives it. The loader is not
// asked: at a fault its lock may be held by a thread that waits for the
// heap, which the faulting thread may hold.
bool exportedName(std::uintptr_t base, ModulePlace& place) {
  // The image is read where it is mapped: offsets in its headers count from base. Both signatures
  // are checked before anything behind them is used.
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return false;
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  if (headers->Signature != IMAGE_NT_SIGNATURE) return false;
  // A module that exports nothing has no name to read here, and findModule then fails for it.
  const IMAGE_DATA_DIRECTORY& directory = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (!directory.VirtualAddress || !directory.Size) return false;
  const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
  if (!exports->Name) return false;
  const char* name = reinterpret_cast<const char*>(base + exports->Name);
  size_t length = 0;
  while (length + 1 < sizeof place.name && name[length]) place.name[length] = name[length], ++length;
  place.name[length] = '\0';
  return length > 0;
}

// The module an address lies in, asked of the system's memory map.
bool findModule(std::uintptr_t address, ModulePlace& place) {
  MEMORY_BASIC_INFORMATION memory = {};
  if (!VirtualQuery(reinterpret_cast<const void*>(address), &memory, sizeof memory)) return false;
  // Only mapped images count as modules, so heap and stack addresses end here. For an image,
  // AllocationBase is the address it was loaded at.
  if (memory.Type != MEM_IMAGE || !memory.AllocationBase) return false;
  place.base = reinterpret_cast<std::uintptr_t>(memory.AllocationBase);
  // The program's name comes from the path noted at the start, so it does not depend on an export
  // directory.
  if (program.base && place.base == program.base) {
    std::memcpy(place.name, program.name, sizeof place.name);
    return true;
  }
  return exportedName(place.base, place);
}

bool isCode(std::uintptr_t address) {
  MEMORY_BASIC_INFORMATION memory = {};
  // Windows maps nothing in the lowest 64 KB, so small integers are turned away without a system
  // call.
  if (address < 0x10000 || !VirtualQuery(reinterpret_cast<const void*>(address), &memory, sizeof memory))
    return false;
  const DWORD executable = PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  return memory.State == MEM_COMMIT && memory.Type == MEM_IMAGE && (memory.Protect & executable);
}

// "0x00401234 welo.exe+0x1234", or "in no module".
void placeOf(ReportLine& line, std::uintptr_t address) {
  line.hex(static_cast<std::uint32_t>(address)).text(" ");
  ModulePlace place;
  if (findModule(address, place))
    line.text(place.name).text("+").hex(static_cast<std::uint32_t>(address - place.base), 0);
  else
    line.text("in no module");
}

// ---- the fault ----

const char* exceptionName(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return "access violation";
    case EXCEPTION_IN_PAGE_ERROR: return "in-page error";
    case EXCEPTION_STACK_OVERFLOW: return "stack overflow";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "illegal instruction";
    case EXCEPTION_PRIV_INSTRUCTION: return "privileged instruction";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "integer division by zero";
    case EXCEPTION_INT_OVERFLOW: return "integer overflow";
    case EXCEPTION_FLT_DIVIDE_BY_ZERO: return "floating-point division by zero";
    case EXCEPTION_FLT_INVALID_OPERATION: return "invalid floating-point operation";
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: return "array bounds exceeded";
    case EXCEPTION_BREAKPOINT: return "breakpoint";
    case EXCEPTION_DATATYPE_MISALIGNMENT: return "misaligned data";
    case 0xC0000374: return "heap corruption";
    case 0xC0000409: return "stack buffer overrun";
  }
  // An unlisted code can still be told apart, as writeCause prints its number first.
  return "exception";
}

void writeCause(ReportLine& line, const EXCEPTION_RECORD* record) {
  if (!record) {
    line.text("Cause: no processor exception (the emergency exit, or a C++ exception no code caught)").end();
    return;
  }
  line.text("Exception: ").hex(record->ExceptionCode).text(" (").text(exceptionName(record->ExceptionCode));
  // For these two exceptions the first parameter is the kind of access and the second the address
  // touched. A write through a null pointer to a field at offset 8 reads "access violation,
  // writing 0x00000008".
  if ((record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION || record->ExceptionCode == EXCEPTION_IN_PAGE_ERROR) &&
      record->NumberParameters >= 2) {
    const ULONG_PTR kind = record->ExceptionInformation[0];
    line.text(kind == 0 ? ", reading " : kind == 1 ? ", writing " : ", executing ")
        .hex(static_cast<std::uint32_t>(record->ExceptionInformation[1]));
  }
  line.text(")").end();
  line.text("Address: ");
  placeOf(line, reinterpret_cast<std::uintptr_t>(record->ExceptionAddress));
  line.end();
}

// These CONTEXT fields exist only on 32-bit x86, which ties the report to that target.
void writeRegisters(ReportLine& line, const CONTEXT& context) {
  line.text("Registers: eax=").hex(context.Eax).text(" ebx=").hex(context.Ebx).text(" ecx=").hex(context.Ecx);
  line.text(" edx=").hex(context.Edx).text(" esi=").hex(context.Esi).text(" edi=").hex(context.Edi);
  line.text(" ebp=").hex(context.Ebp).text(" esp=").hex(context.Esp).text(" eip=").hex(context.Eip).end();
}

void writeHeader(ReportLine& line) {
  line.text("Welo ").text(WELO_VERSION_TEXT).text(" crash report").end();
  SYSTEMTIME now = {};
  GetSystemTime(&now);
  line.text("Time: ").number(now.wYear).text("-").number(now.wMonth, 2).text("-").number(now.wDay, 2);
  line.text(" ").number(now.wHour, 2).text(":").number(now.wMinute, 2).text(":").number(now.wSecond, 2);
  line.text(" UTC").end();
}

// Names the calling thread, so the report has to be written on the thread that failed for this
// line to be about it.
void writeThread(ReportLine& line) {
  const DWORD thread = GetCurrentThreadId();
  line.text("Thread: ").number(thread);
  if (editor.mainWindow && GetWindowThreadProcessId(editor.mainWindow, nullptr) == thread)
    line.text(" (the main thread)");
  line.end();
}

// The address space as the fault left it: a process short of it fails its
// allocations, and code that does not check them faults far from the cause.
void writeMemory(ReportLine& line) {
  const AddressSpace space = addressSpace();
  constexpr std::uint64_t MB = 1024 * 1024;
  line.text("Memory: ").number(space.committed / MB).text(" MB committed, ").number(space.reserved / MB);
  line.text(" MB reserved, largest free block ").number(space.largestFree / MB).text(" MB").end();
}

// Values on the stack that point into code: the return addresses among them
// make a trace even where frames cannot be walked.
void writeStackScan(ReportLine& line, const CONTEXT& context) {
  constexpr int MOST_ENTRIES = 40;
  constexpr std::uintptr_t MOST_BYTES = 32 * 1024;
  // Rounds down to a multiple of four, where stack slots lie: 0x0019F8A6 becomes 0x0019F8A4.
  std::uintptr_t at = context.Esp & ~std::uintptr_t{3};
  line.text("Code addresses on the stack, from ").hex(static_cast<std::uint32_t>(at)).text(":").end();
  // The stack's used part is one committed region from the stack pointer up.
  MEMORY_BASIC_INFORMATION memory = {};
  // If esp does not point into committed read-write memory, the report keeps just the heading
  // above.
  if (!VirtualQuery(reinterpret_cast<const void*>(at), &memory, sizeof memory) || memory.State != MEM_COMMIT ||
      (memory.Protect & (PAGE_READWRITE | PAGE_EXECUTE_READWRITE)) == 0)
    return;
  const std::uintptr_t high = reinterpret_cast<std::uintptr_t>(memory.BaseAddress) + memory.RegionSize;
  // Comparing the distance avoids adding MOST_BYTES to an address near the top, where the sum
  // could wrap. The limit allows 8192 slots.
  const std::uintptr_t stop = high - at > MOST_BYTES ? at + MOST_BYTES : high;
  for (int found = 0; at + sizeof(std::uintptr_t) <= stop && found < MOST_ENTRIES; at += sizeof(std::uintptr_t)) {
    const std::uintptr_t value = *reinterpret_cast<const std::uintptr_t*>(at);
    // A hit is only a candidate: function pointers and leftovers of finished calls pass this test
    // as well.
    if (!isCode(value)) continue;
    line.text("  ");
    placeOf(line, value);
    line.end();
    ++found;
  }
}

// ---- the walk, on a thread of its own ----

struct WalkRequest {
  CONTEXT context;
  HANDLE file;
};

// Filled before walkStart is set and read after the walker wakes, so the events order the access.
WalkRequest walkRequest;
// A null walkStart also means that there is no walker.
HANDLE walkStart = nullptr, walkDone = nullptr;
DWORD walkerThread = 0;
constexpr DWORD WALK_TIME_LIMIT_MS = 5000;
// SYMBOL_INFO ends in a one-character name array, and the extra bytes make room for the rest of
// the name.
alignas(SYMBOL_INFO) char symbolBuffer[sizeof(SYMBOL_INFO) + 256];

void writeSymbol(ReportLine& line, HANDLE process, DWORD64 address) {
  auto* symbol = reinterpret_cast<SYMBOL_INFO*>(symbolBuffer);
  symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
  symbol->MaxNameLen = 255;
  DWORD64 displacement = 0;
  // Without a symbol the line keeps its module and offset alone.
  if (!SymFromAddr(process, address, &displacement, symbol)) return;
  symbol->Name[symbol->MaxNameLen] = '\0';
  line.text(" (").text(symbol->Name).text("+").hex(static_cast<std::uint32_t>(displacement), 0).text(")");
}

void walkStack(const WalkRequest& request) {
  HANDLE process = GetCurrentProcess();
  // Libraries may have been loaded since SymInitialize, which was told not to list modules, so the
  // list is brought up to date now.
  SymRefreshModuleList(process);
  // StackWalk64 changes the context as it goes, so it works on a copy.
  CONTEXT context = request.context;
  STACKFRAME64 frame = {};
  frame.AddrPC.Offset = context.Eip;
  frame.AddrFrame.Offset = context.Ebp;
  frame.AddrStack.Offset = context.Esp;
  frame.AddrPC.Mode = frame.AddrFrame.Mode = frame.AddrStack.Mode = AddrModeFlat;
  ReportLine line(request.file);
  line.text("Stack (dbghelp):").end();
  // The limit ends a walk that damaged frames would otherwise keep going.
  for (int depth = 0; depth < 64; ++depth) {
    if (!StackWalk64(IMAGE_FILE_MACHINE_I386, process, GetCurrentThread(), &frame, &context, nullptr,
                     SymFunctionTableAccess64, SymGetModuleBase64, nullptr) ||
        frame.AddrPC.Offset == 0)
      break;
    line.text("  #").number(depth).text(" ");
    placeOf(line, static_cast<std::uintptr_t>(frame.AddrPC.Offset));
    writeSymbol(line, process, frame.AddrPC.Offset);
    line.end();
  }
}

// dbghelp is made ready here, not on the UI thread: it costs a tenth of a
// second, which every start would wait for.
DWORD WINAPI walker(void*) {
  // Deferred loading reads a module's symbols when first needed. The last two options keep dbghelp
  // from putting up dialogs in a crashing process.
  SymSetOptions(SYMOPT_UNDNAME | SYMOPT_DEFERRED_LOADS | SYMOPT_FAIL_CRITICAL_ERRORS | SYMOPT_NO_PROMPTS);
  SymInitialize(GetCurrentProcess(), nullptr, FALSE);
  // The thread never returns; it ends with the process.
  for (;;) {
    WaitForSingleObject(walkStart, INFINITE);
    walkStack(walkRequest);
    SetEvent(walkDone);
  }
}

// Has the walker walk the stack of context into file, for a while at most.
void walkOnWalker(const CONTEXT& context, HANDLE file) {
  // If the walker itself faulted, it would wait here for its own answer until the time ran out.
  if (!walkStart || GetCurrentThreadId() == walkerThread) return;
  walkRequest.context = context;
  walkRequest.file = file;
  SetEvent(walkStart);
  // dbghelp may need a lock that the faulting thread holds, so the wait is bounded.
  WaitForSingleObject(walkDone, WALK_TIME_LIMIT_MS);
}

// ---- the noted fault and the report's place ----

std::atomic<bool> faultNoted{false};
// Copies, because the system's own records last only while the exception is being handled.
// notedFault points at them, so they can be passed on like the original.
EXCEPTION_RECORD notedRecord;
CONTEXT notedContext;
EXCEPTION_POINTERS notedFault{&notedRecord, &notedContext};

// The longest path Windows takes. Each such buffer is 64 KB, kept static to spare the stack of a
// thread that may have run out of it.
constexpr DWORD PATH_UNITS = 32768;
wchar_t reportPath[PATH_UNITS];
// Noted by prepareCrashReports, for the same reason as the program's name.
wchar_t programPath[PATH_UNITS];

// folder + "\welo-crash.txt" into reportPath.
bool placeReport(const wchar_t* folder) {
  const size_t length = std::wcslen(folder);
  // std::size counts the name's terminator, and there is room for a backslash between folder and
  // name.
  if (length == 0 || length + 2 + std::size(CRASH_REPORT_NAME) > PATH_UNITS) return false;
  // folder may be reportPath itself, as folderOf leaves it, so the copy must allow overlap.
  std::wmemmove(reportPath, folder, length);
  size_t at = length;
  // A root such as "C:\" already ends in a backslash and gets no second one.
  if (reportPath[at - 1] != L'\\') reportPath[at++] = L'\\';
  std::wmemcpy(reportPath + at, CRASH_REPORT_NAME, std::size(CRASH_REPORT_NAME));
  return true;
}

// The folder of a file's full path, in reportPath.
bool folderOf(const wchar_t* file) {
  const DWORD length = GetFullPathNameW(file, PATH_UNITS, reportPath, nullptr);
  // When the buffer is too small the call returns the size needed, hence the upper check.
  if (length == 0 || length >= PATH_UNITS) return false;
  wchar_t* slash = std::wcsrchr(reportPath, L'\\');
  if (!slash) return false;
  *slash = L'\0';
  // For "C:\a.txt" this leaves "C:", and placeReport puts the backslash back.
  return true;
}

bool tryReportIn(const wchar_t* folder, const EXCEPTION_POINTERS* fault) {
  return placeReport(folder) && writeCrashReportTo(reportPath, fault);
}

}  // namespace

void prepareCrashReports() {
  // A repeated call changes nothing once a walker exists.
  if (walkStart) return;
  if (GetModuleFileNameW(nullptr, programPath, PATH_UNITS) && nameFromPath(programPath, program))
    program.base = reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr));
  // Both events reset themselves after one wait. They are made before the thread, which waits on
  // walkStart.
  walkStart = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  walkDone = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (HANDLE thread = CreateThread(nullptr, 256 * 1024, walker, nullptr, 0, &walkerThread))
    CloseHandle(thread);
  else
    walkStart = nullptr;
}

void noteFault(const EXCEPTION_POINTERS* fault) {
  if (!fault || !fault->ExceptionRecord || !fault->ContextRecord) return;
  // The first fault wins even if threads fault together; a later one, perhaps a result of the
  // first, does not replace it.
  if (faultNoted.exchange(true)) return;
  notedRecord = *fault->ExceptionRecord;
  // A chained record would point into memory that may be gone when the report is written.
  notedRecord.ExceptionRecord = nullptr;
  notedContext = *fault->ContextRecord;
}

// Replaces an earlier report at path. A given fault must have its context record, which is read
// unchecked. True means that the file could be opened.
bool writeCrashReportTo(const wchar_t* path, const EXCEPTION_POINTERS* fault) {
  HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CONTEXT here = {};
  // Without a fault the registers of this very call are taken, so the stack shows who asked for
  // the report.
  if (!fault) {
    here.ContextFlags = CONTEXT_FULL;
    RtlCaptureContext(&here);
  }
  const CONTEXT& context = fault ? *fault->ContextRecord : here;
  ReportLine line(file);
  writeHeader(line);
  writeCause(line, fault ? fault->ExceptionRecord : nullptr);
  writeThread(line);
  line.text("Last script run: ").text(lastScriptRun()).end();
  writeMemory(line);
  writeRegisters(line, context);
  writeStackScan(line, context);
  // The walk comes last because it may hang or fail; the lines before it are already written by
  // then.
  walkOnWalker(context, file);
  CloseHandle(file);
  return true;
}

// With a backup path only its folder is tried. The result points at reportPath and holds until the
// next report; null means that no file could be opened.
const wchar_t* writeCrashReport(const wchar_t* backupPath) {
  const EXCEPTION_POINTERS* fault = faultNoted ? &notedFault : nullptr;
  if (backupPath) return folderOf(backupPath) && tryReportIn(reportPath, fault) ? reportPath : nullptr;
  static wchar_t folder[PATH_UNITS];
  // No backup: where it would have gone, in its order of places.
  if (GetCurrentDirectoryW(PATH_UNITS, folder) && tryReportIn(folder, fault)) return reportPath;
  // programPath is empty unless prepareCrashReports has filled it, and this place is then passed
  // over.
  if (*programPath && folderOf(programPath) && tryReportIn(reportPath, fault)) return reportPath;
  if (GetTempPathW(PATH_UNITS, folder) && tryReportIn(folder, fault)) return reportPath;
  return nullptr;
}
