// The recovery copy file: a whole text and the edits after it, read back as
// far as it is intact, and its owner told apart from a reused process id.
#include "document/recovery_format.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "document/recovery_files.h"
#include "document/recovery_writer.h"
#include "support/files_and_processes.h"
#include "support/temp_folder.h"

namespace {

CopyDetails details(std::uint64_t time, const wchar_t* path = nullptr) {
  CopyDetails d;
  d.time = time;
  d.encoding = -3;
  d.lineEnding = 1;
  d.selectionStart = 2;
  d.selectionEnd = 4;
  d.fileSize = 12345678901ull;
  d.fileWriteTime = 1700000000;
  if (path) d.path = path;
  return d;
}

const ProcessIdentity OWNER{4242, 133000000000000000ull};

struct Edit {
  std::uint32_t start, removed;
  std::wstring inserted;
};

std::string copyWith(const std::wstring& base, const std::vector<Edit>& edits, std::vector<size_t>* ends = nullptr) {
  std::string bytes = encodeCopyBase(OWNER, details(100, L"C:\\notes\\t\u00e9xt.txt"), base);
  if (ends) ends->push_back(bytes.size());
  std::uint64_t time = 101;
  for (const Edit& edit : edits) {
    bytes += encodeCopyEdit(details(time++), edit.start, edit.removed, edit.inserted);
    if (ends) ends->push_back(bytes.size());
  }
  return bytes;
}

TEST(RecoveryFormat, AWholeTextAndItsEditsReadBack) {
  struct Case {
    const char* what;
    std::wstring base;
    std::vector<Edit> edits;
    std::wstring text;
  };
  const Case cases[] = {
      {"a base alone", L"line\r\nnext \U0001F600", {}, L"line\r\nnext \U0001F600"},
      {"an empty base", L"", {}, L""},
      {"typing at the end", L"ab", {{2, 0, L"c"}, {3, 0, L"d"}}, L"abcd"},
      {"a replacement inside", L"one two three", {{4, 3, L"2"}}, L"one 2 three"},
      {"everything removed", L"gone", {{0, 4, L""}}, L""},
      {"an edit that changes nothing but the caret", L"same", {{0, 0, L""}}, L"same"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<RecoveryCopy> copy = decodeRecoveryCopy(copyWith(c.base, c.edits));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text, c.text);
    EXPECT_EQ(copy->owner, OWNER);
    EXPECT_EQ(copy->details.time, 100 + c.edits.size());
    EXPECT_EQ(copy->details.encoding, -3);
    EXPECT_EQ(copy->details.lineEnding, 1);
    EXPECT_EQ(copy->details.selectionStart, 2);
    EXPECT_EQ(copy->details.selectionEnd, 4);
    EXPECT_EQ(copy->details.fileSize, 12345678901ull);
    EXPECT_EQ(copy->details.fileWriteTime, 1700000000u);
    // Each edit carries the details as they were then: no path after the base here.
    EXPECT_EQ(copy->details.path.has_value(), c.edits.empty());
  }
  const std::optional<RecoveryCopy> untitled = decodeRecoveryCopy(encodeCopyBase(OWNER, details(1), L"x"));
  ASSERT_TRUE(untitled);
  EXPECT_FALSE(untitled->details.path);
}

// A write cut short anywhere, or a damaged byte, loses that write and
// nothing before it.
TEST(RecoveryFormat, ACutOrDamagedWriteLosesOnlyItself) {
  std::vector<size_t> ends;
  const std::string bytes = copyWith(L"base", {{4, 0, L" one"}, {8, 0, L" two"}}, &ends);
  const std::wstring states[] = {L"base", L"base one", L"base one two"};
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    const std::optional<RecoveryCopy> copy = decodeRecoveryCopy(std::string_view(bytes).substr(0, cut));
    size_t whole = 0;
    while (whole < ends.size() && ends[whole] <= cut) ++whole;
    if (whole == 0) {
      EXPECT_FALSE(copy) << "cut at " << cut;
      continue;
    }
    ASSERT_TRUE(copy) << "cut at " << cut;
    EXPECT_EQ(copy->text, states[whole - 1]) << "cut at " << cut;
  }
  for (size_t at = 0; at < bytes.size(); ++at) {
    std::string damaged = bytes;
    damaged[at] ^= 0x20;
    const std::optional<RecoveryCopy> copy = decodeRecoveryCopy(damaged);
    if (at < ends[0]) {
      EXPECT_FALSE(copy) << "damage at " << at;
      continue;
    }
    ASSERT_TRUE(copy) << "damage at " << at;
    EXPECT_EQ(copy->text, at < ends[1] ? states[0] : states[1]) << "damage at " << at;
  }
}

TEST(RecoveryFormat, OtherVersionsAndEditsThatDoNotFitAreNotTaken) {
  std::string later = encodeCopyBase(OWNER, details(1), L"text");
  later[8] = 2;  // the version field
  EXPECT_FALSE(decodeRecoveryCopy(later));
  EXPECT_FALSE(copyOwner(later));
  EXPECT_FALSE(decodeRecoveryCopy("not a copy at all"));

  const std::optional<RecoveryCopy> beyond = decodeRecoveryCopy(copyWith(L"abc", {{2, 5, L"x"}, {0, 0, L"z"}}));
  ASSERT_TRUE(beyond);
  EXPECT_EQ(beyond->text, L"abc");
  EXPECT_EQ(copyOwner(copyWith(L"abc", {})), OWNER);
}

TEST(RecoveryOwner, AReusedProcessIdIsNotTheOwner) {
  const ProcessIdentity self = thisProcess();
  EXPECT_EQ(self.id, GetCurrentProcessId());
  EXPECT_NE(self.start, 0u);
  EXPECT_TRUE(isRunning(self));
  EXPECT_FALSE(isRunning({self.id, self.start + 1})) << "the same id, started at another time";
  EXPECT_FALSE(isRunning({self.id, self.start - 10000000})) << "an id freed and given to this process";

  // A process that has ended (its handle still held here, so its id is not
  // given to another yet).
  ChildProcess child;
  ASSERT_TRUE(startChild(child, thisProgram(), L"--gtest_list_tests", L"."));
  FILETIME created, exited, kernel, user;
  ASSERT_TRUE(GetProcessTimes(child.info.hProcess, &created, &exited, &kernel, &user));
  const ProcessIdentity ended{child.info.dwProcessId,
                              (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime};
  ASSERT_EQ(child.waitForExit(30000), 0u);
  EXPECT_FALSE(isRunning(ended));
}

// Copies are found in %LOCALAPPDATA%\Welo\recovery too; only those whose
// owner no longer runs are offered, and a live owner's copy is left alone.
TEST(RecoveryOwner, OnlyCopiesOfEndedProcessesAreOffered) {
  TempFolder local;
  wchar_t saved[MAX_PATH * 4] = {};
  const bool hadLocal = GetEnvironmentVariableW(L"LOCALAPPDATA", saved, MAX_PATH * 4) > 0;
  SetEnvironmentVariableW(L"LOCALAPPDATA", local.path().c_str());
  const std::wstring folder = local.path() + L"\\Welo\\recovery\\";
  ASSERT_EQ(recoveryFolders().back(), folder);
  ASSERT_TRUE(makeRecoveryFolder(folder));
  const ProcessIdentity self = thisProcess();
  const struct {
    const wchar_t* name;
    ProcessIdentity owner;
    std::uint64_t time;
  } copies[] = {
      {L"welo-live.copy", self, 1},
      {L"welo-reused.copy", {self.id, self.start + 1}, 3},
      {L"welo-gone.copy", {0xFFFFFFF0u, 1}, 2},
  };
  for (const auto& copy : copies)
    writeBytes(folder + copy.name, encodeCopyBase(copy.owner, details(copy.time), copy.name));
  writeBytes(folder + L"welo-damaged.copy", "WELOCOPY");
  writeBytes(folder + L"other.txt", encodeCopyBase({0xFFFFFFF0u, 1}, details(1), L"not a copy's name"));

  std::vector<std::wstring> offered;
  for (const FoundCopy& found : orphanedCopies())
    if (found.file.starts_with(folder)) offered.push_back(found.copy.text);
  EXPECT_EQ(offered, (std::vector<std::wstring>{L"welo-gone.copy", L"welo-reused.copy"})) << "oldest first";
  EXPECT_TRUE(orphanedCopy(L"welo-gone.copy"));
  EXPECT_FALSE(orphanedCopy(L"welo-live.copy"));
  EXPECT_FALSE(orphanedCopy(L"..\\welo-gone.copy"));
  SetEnvironmentVariableW(L"LOCALAPPDATA", hadLocal ? saved : nullptr);
}

// The whole copy is written beside the old one and then moved over it: a
// write that fails on the way leaves the old copy as it was.
TEST(RecoveryWrite, AFailedWriteLeavesTheOldCopy) {
  TempFolder folder;
  const std::wstring file = folder.file(L"welo-test.copy");
  ASSERT_TRUE(writeWholeCopy(file, OWNER, details(1), L"good"));
  const std::string good = readBytes(file);
  ASSERT_EQ(decodeRecoveryCopy(good)->text, L"good");

  // The new copy cannot be made beside it.
  CreateDirectoryW((file + L".tmp").c_str(), nullptr);
  EXPECT_FALSE(writeWholeCopy(file, OWNER, details(2), L"lost"));
  EXPECT_EQ(readBytes(file), good);
  RemoveDirectoryW((file + L".tmp").c_str());

  // It is made, but cannot take the old one's place (held open without
  // leave to delete it, as another program might).
  HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(writeWholeCopy(file, OWNER, details(3), L"lost too"));
  CloseHandle(held);
  EXPECT_EQ(readBytes(file), good);
  EXPECT_EQ(folder.names(), std::vector<std::wstring>{L"welo-test.copy"});

  ASSERT_TRUE(writeWholeCopy(file, OWNER, details(4), L"newer"));
  EXPECT_EQ(decodeRecoveryCopy(readBytes(file))->text, L"newer");
}

}  // namespace
