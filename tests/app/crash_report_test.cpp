#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>

#include "app/crash_report.h"
#include "lauxlib.h"
#include "lualib.h"
#include "script/script_run_note.h"
#include "support/files_and_processes.h"
#include "version.h"

namespace {

// A function of this program whose address a made-up fault points into.
__attribute__((noinline)) int faultingFunction(volatile int* where) { return *where + 1; }

// As the report writes them: addresses in eight digits, offsets in as few as they need.
std::string hex(std::uintptr_t value, int digits = 1) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*lX", digits, static_cast<unsigned long>(value));
  return text;
}

struct MadeFault {
  EXCEPTION_RECORD record = {};
  CONTEXT context = {};
  EXCEPTION_POINTERS pointers = {&record, &context};
  std::uintptr_t address = 0;

  // A write to address 0x10 at faultingFunction + 8, on this thread's stack.
  __attribute__((noinline)) MadeFault() {
    context.ContextFlags = CONTEXT_FULL;
    RtlCaptureContext(&context);
    address = reinterpret_cast<std::uintptr_t>(&faultingFunction) + 8;
    context.Eip = static_cast<DWORD>(address);
    record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    record.ExceptionAddress = reinterpret_cast<void*>(address);
    record.NumberParameters = 2;
    record.ExceptionInformation[0] = 1;
    record.ExceptionInformation[1] = 0x10;
  }
};

std::string reportOf(const EXCEPTION_POINTERS* fault) {
  TempFolder folder;
  const std::wstring path = folder.file(CRASH_REPORT_NAME);
  EXPECT_TRUE(writeCrashReportTo(path.c_str(), fault));
  return readBytes(path);
}

bool holds(const std::string& report, const std::string& part) { return report.find(part) != std::string::npos; }

TEST(CrashReport, SaysWhatFaultedWhereAndInWhichScript) {
  prepareCrashReports();
  lua_State* L = luaL_newstate();
  ASSERT_EQ(luaL_loadstring(L, "\n\nlocal function handler() end return handler"), 0);
  lua_call(L, 0, 1);
  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr));
  std::string report;
  {
    const ScriptRunNote note("menu command 20001", L, -1);
    const MadeFault fault;
    report = reportOf(&fault.pointers);
    EXPECT_TRUE(holds(report, "Address: " + hex(fault.address, 8) + " test_app.exe+" +
                                  hex(fault.address - base)))
        << report;
  }
  lua_close(L);
  EXPECT_TRUE(holds(report, std::string("Welo ") + WELO_VERSION_TEXT + " crash report\r\n")) << report;
  EXPECT_TRUE(holds(report, "Exception: 0xC0000005 (access violation, writing 0x00000010)\r\n")) << report;
  EXPECT_TRUE(holds(report, "Thread: " + std::to_string(GetCurrentThreadId()))) << report;
  EXPECT_TRUE(holds(report, "Last script run: menu command 20001: function at [string \"...\"]:3\r\n")) << report;
  EXPECT_TRUE(holds(report, "Registers: eax=")) << report;
  // Both traces reach back into this program: the test that made the fault
  // called writeCrashReportTo from here.
  const size_t scan = report.find("Code addresses on the stack");
  const size_t walk = report.find("Stack (dbghelp):");
  ASSERT_NE(scan, std::string::npos) << report;
  ASSERT_NE(walk, std::string::npos) << report;
  EXPECT_NE(report.find(" test_app.exe+0x", scan), std::string::npos) << report;
  EXPECT_NE(report.find("#1 0x", walk), std::string::npos) << report;
  EXPECT_NE(report.find(" test_app.exe+0x", walk), std::string::npos) << report;
}

// A library is named as its export directory names it, without asking the
// loader, whose lock a faulting moment may leave held.
TEST(CrashReport, NamesTheLibraryAFaultIsIn) {
  prepareCrashReports();
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  ASSERT_NE(kernel, nullptr);
  MadeFault fault;
  fault.address = reinterpret_cast<std::uintptr_t>(GetProcAddress(kernel, "Sleep"));
  fault.record.ExceptionAddress = reinterpret_cast<void*>(fault.address);
  std::string report = reportOf(&fault.pointers);
  for (char& c : report) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string offset = hex(fault.address - reinterpret_cast<std::uintptr_t>(kernel));
  std::string expected = "address: " + hex(fault.address, 8) + " kernel32.dll+" + offset;
  for (char& c : expected) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_TRUE(holds(report, expected)) << report;
}

TEST(CrashReport, WithoutAFaultSaysSoAndTracesTheCaller) {
  prepareCrashReports();
  const std::string report = reportOf(nullptr);
  EXPECT_TRUE(holds(report, "Cause: no processor exception")) << report;
  EXPECT_FALSE(holds(report, "Exception: ")) << report;
  EXPECT_NE(report.find(" test_app.exe+0x", report.find("Stack (dbghelp):")), std::string::npos) << report;
}

// Megabytes committed, as the report says.
long committedMegabytes(const std::string& report) {
  std::smatch found;
  if (!std::regex_search(report, found, std::regex("Memory: (\\d+) MB committed, \\d+ MB reserved, largest free "
                                                   "block (\\d+) MB\r\n")))
    return -1;
  return std::stol(found[1]);
}

// A process short of address space fails allocations far from the fault;
// the report says how much is in use.
TEST(CrashReport, SaysHowMuchMemoryIsInUse) {
  const long before = committedMegabytes(reportOf(nullptr));
  ASSERT_GT(before, 0);
  constexpr SIZE_T BLOCK = 256u * 1024 * 1024;
  void* block = VirtualAlloc(nullptr, BLOCK, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  ASSERT_NE(block, nullptr);
  const long during = committedMegabytes(reportOf(nullptr));
  VirtualFree(block, 0, MEM_RELEASE);
  EXPECT_GE(during - before, 250) << before << " then " << during;
}

TEST(CrashReport, LiesBesideTheBackup) {
  TempFolder folder;
  const std::wstring backup = folder.file(L"welo-auto-save.tmp");
  const wchar_t* beside = writeCrashReport(backup.c_str());
  ASSERT_NE(beside, nullptr);
  EXPECT_EQ(std::wstring(beside), folder.file(CRASH_REPORT_NAME));
  EXPECT_TRUE(fileExists(folder.file(CRASH_REPORT_NAME)));

  // A backup named relative to the current folder: the report's full path there.
  wchar_t current[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, current);
  ASSERT_TRUE(SetCurrentDirectoryW(folder.path().c_str()));
  const wchar_t* relative = writeCrashReport(L"welo-auto-save.tmp");
  const std::wstring relativePath = relative ? relative : L"";
  SetCurrentDirectoryW(current);
  EXPECT_EQ(relativePath, folder.file(CRASH_REPORT_NAME));

  // No folder to write in: no report.
  const std::wstring missing = folder.file(L"missing\\welo-auto-save.tmp");
  EXPECT_EQ(writeCrashReport(missing.c_str()), nullptr);
  DeleteFileW(folder.file(CRASH_REPORT_NAME).c_str());
}

}  // namespace
