// The resources of a built welo.exe, read back from the file named by the
// WELO_RELEASE_EXE environment variable: the version block Explorer shows and
// the manifest, as the system's loader understands it.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "version.h"

namespace {

// The buffer holds the longest value an environment variable can have, 32767 characters and the
// terminator. An unset variable leaves the zeroed buffer untouched, so the result is an empty
// string, which SetUp reports.
std::wstring releaseExe() {
  wchar_t path[32768] = {};
  GetEnvironmentVariableW(L"WELO_RELEASE_EXE", path, 32768);
  return path;
}

class ReleaseExe : public testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the tests below can use exe
  // without checking it again.
  void SetUp() override {
    exe = releaseExe();
    ASSERT_FALSE(exe.empty()) << "WELO_RELEASE_EXE names no program";
    ASSERT_NE(GetFileAttributesW(exe.c_str()), INVALID_FILE_ATTRIBUTES) << "no file at WELO_RELEASE_EXE";
  }
  std::wstring exe;
};

// An empty result is the one failure signal: the size call gives 0 for a file without version
// information, and a failed read clears the block.
std::vector<char> versionBlock(const std::wstring& exe) {
  DWORD ignored = 0;
  std::vector<char> block(GetFileVersionInfoSizeW(exe.c_str(), &ignored));
  if (!block.empty() && !GetFileVersionInfoW(exe.c_str(), 0, static_cast<DWORD>(block.size()), block.data()))
    block.clear();
  return block;
}

// VerQueryValueW hands back a pointer into block, so the text is copied out before the block can
// go away. The key names a single language and code page table; a string stored only under another
// table comes back empty, just like a missing one.
std::wstring versionString(std::vector<char>& block, const wchar_t* name) {
  void* value = nullptr;
  UINT units = 0;
  const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueW(block.data(), key.c_str(), &value, &units) || units == 0) return {};
  return std::wstring(static_cast<const wchar_t*>(value));
}

TEST_F(ReleaseExe, CarriesTheProjectVersionAndItsNames) {
  std::vector<char> block = versionBlock(exe);
  ASSERT_FALSE(block.empty()) << "no version block";
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &size));
  // MAKELONG takes the low word first, hence minor before major. Version 1.2.3 gives 0x00010002
  // here and 0x00030000 in the LS half, where the patch number is the high word and the low word
  // stays 0.
  EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(WELO_VERSION_MINOR, WELO_VERSION_MAJOR)));
  EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(MAKELONG(0, WELO_VERSION_PATCH)));
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  // The empty wide literal joins the macro's narrow one at compile time and makes the whole
  // literal wide. This works only while WELO_VERSION_TEXT expands to a string literal.
  const std::wstring version = L"" WELO_VERSION_TEXT;
  const struct {
    const wchar_t* name;
    std::wstring expected;
  } strings[] = {{L"ProductName", L"Welo"},
                 {L"FileDescription", L"Welo plain-text editor"},
                 {L"FileVersion", version},
                 {L"ProductVersion", version},
                 {L"OriginalFilename", L"welo.exe"},
                 {L"LegalCopyright", L"Copyright (C) 2026 The Welo developers"}};
  for (const auto& s : strings) EXPECT_EQ(versionString(block, s.name), s.expected) << s.name;
}

std::string manifestText(const std::wstring& exe) {
  // Mapped as data, the program is not run and its imports are not resolved; only its resources
  // can be read.
  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return {};
  std::string text;
  if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    // Resource bytes carry no terminator, so the length comes from SizeofResource. The copy has to
    // happen before FreeLibrary unmaps the memory that bytes points into.
    if (bytes) text.assign(bytes, SizeofResource(module, found));
  }
  FreeLibrary(module);
  return text;
}

TEST_F(ReleaseExe, DeclaresEveryWindowsVersionFromSevenOn) {
  const std::string manifest = manifestText(exe);
  ASSERT_FALSE(manifest.empty()) << "no manifest resource";
  const struct {
    const char* system;
    const char* id;
  } systems[] = {{"Windows 7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"},
                 {"Windows 8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"},
                 {"Windows 8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"},
                 {"Windows 10 and 11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}};
  // This is a plain text search, not XML parsing: even a space before the closing slash in the
  // manifest would make it fail.
  for (const auto& s : systems)
    EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"") + s.id + "\"/>"), std::string::npos) << s.system;
}

// Lets unique_ptr release the context on every way out of a test, a failed ASSERT included.
// unique_ptr does not call it for null.
struct ActivationContextCloser {
  void operator()(HANDLE context) const { ReleaseActCtx(context); }
};
using ActivationContext = std::unique_ptr<void, ActivationContextCloser>;

// The context the loader makes from the program's manifest; null when it
// refuses the manifest (then Windows would not start the program at all).
ActivationContext programContext(const std::wstring& exe) {
  ACTCTXW request = {};
  request.cbSize = sizeof request;
  // Without this flag CreateActCtxW ignores lpResourceName. The context is only created, never
  // activated, so the test process keeps its own.
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = exe.c_str();
  request.lpResourceName = MAKEINTRESOURCEW(1);
  HANDLE context = CreateActCtxW(&request);
  // The failure value is not null, so it is translated; otherwise ASSERT_TRUE(context) would pass
  // and the closer would get an invalid handle.
  return ActivationContext(context == INVALID_HANDLE_VALUE ? nullptr : context);
}

// A setting the manifest lacks gives an empty string, as does a value that does not fit 256
// characters with its terminator. Either way the comparison with the expected value fails and
// names the setting.
std::wstring setting(HANDLE context, const wchar_t* space, const wchar_t* name) {
  wchar_t value[256] = {};
  SIZE_T written = 0;
  if (!QueryActCtxSettingsW(0, context, space, name, value, 256, &written)) return {};
  return value;
}

// Per-monitor DPI with the fallback older systems read, and long paths.
TEST_F(ReleaseExe, DeclaresItsWindowsSettings) {
  ActivationContext context = programContext(exe);
  ASSERT_TRUE(context) << "the loader refuses the manifest: " << GetLastError();
  const wchar_t* const settings2005 = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
  const wchar_t* const settings2016 = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";
  const struct {
    const wchar_t *space, *name, *value;
  } settings[] = {{settings2016, L"dpiAwareness", L"PerMonitorV2, PerMonitor"},
                  {settings2005, L"dpiAware", L"true/pm"},
                  {settings2016, L"longPathAware", L"true"}};
  for (const auto& s : settings) EXPECT_EQ(setting(context.get(), s.space, s.name), s.value) << s.name;
}

// Without a requested level, Windows would redirect a refused write beside
// welo.exe to a per-user copy instead of failing it.
TEST_F(ReleaseExe, RunsAsInvokerWithoutUiAccess) {
  ActivationContext context = programContext(exe);
  ASSERT_TRUE(context) << "the loader refuses the manifest: " << GetLastError();
  ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level = {};
  ASSERT_TRUE(QueryActCtxW(0, context.get(), nullptr, RunlevelInformationInActivationContext, &level,
                           sizeof level, nullptr))
      << GetLastError();
  EXPECT_EQ(level.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
  EXPECT_FALSE(level.UiAccess);
}

// Asks twice: the first call has no buffer and is expected to fail, leaving the needed size
// behind; the second fills a buffer of that size. The identity pointer leads into this buffer, so
// returning a wstring copies the text before the buffer is freed. An index without an assembly
// gives an empty string.
std::wstring assemblyIdentity(HANDLE context, DWORD index) {
  SIZE_T size = 0;
  QueryActCtxW(0, context, &index, AssemblyDetailedInformationInActivationContext, nullptr, 0, &size);
  std::vector<char> buffer(size);
  if (size == 0 || !QueryActCtxW(0, context, &index, AssemblyDetailedInformationInActivationContext,
                                 buffer.data(), size, &size))
    return {};
  const auto* info = reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer.data());
  return info->lpAssemblyEncodedAssemblyIdentity ? info->lpAssemblyEncodedAssemblyIdentity : L"";
}

TEST_F(ReleaseExe, BindsCommonControlsSix) {
  ActivationContext context = programContext(exe);
  ASSERT_TRUE(context) << "the loader refuses the manifest: " << GetLastError();
  // Index 1 is the program itself, 2 its first dependency.
  const std::wstring program = assemblyIdentity(context.get(), 1);
  const std::wstring controls = assemblyIdentity(context.get(), 2);
  // Searching backwards from position 0 can only match at the very start, which makes rfind a
  // prefix test. The comma in the pattern keeps a longer assembly name from matching.
  EXPECT_EQ(program.rfind(L"Welo.Editor,", 0), 0u) << program;
  EXPECT_EQ(controls.rfind(L"Microsoft.Windows.Common-Controls,", 0), 0u) << controls;
  // The dot after the 6 accepts any 6.x version but not, say, 60.
  EXPECT_NE(controls.find(L"version=\"6."), std::wstring::npos) << controls;
}

}  // namespace
