/*
 * Sends the main window WM_COPYDATA requests that ask whether a given path is the open document,
 * and checks the answers. SendMessageW returns once the window procedure has replied, so the
 * answer is its result: 1 for the open file, 0 otherwise. The tests share one editor, so those
 * that set a document path clear it again at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/editor_state.h"
#include "app/main_window.h"
#include "app/status_line.h"
#include "support/editor_fixture.h"

namespace {

LRESULT sendCopyData(ULONG_PTR request, const void* data, DWORD bytes) {
  COPYDATASTRUCT copy = {request, bytes, const_cast<void*>(data)};
  return SendMessageW(editor.mainWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
}

LRESULT askIsOpen(const std::wstring& path) {
  return sendCopyData(CD_IS_OPEN, path.c_str(), static_cast<DWORD>((path.size() + 1) * 2));
}

TEST(InstanceRequest, IsOpenComparesExactly) {
  resetDocument();
  EXPECT_EQ(askIsOpen(L"C:\\docs\\a.txt"), 0) << "untitled has no file open";
  setDocumentPath(L"C:\\docs\\a.txt");
  EXPECT_EQ(askIsOpen(L"C:\\docs\\a.txt"), 1);
  EXPECT_EQ(askIsOpen(L"C:\\DOCS\\a.txt"), 0) << "letter case counts";
  EXPECT_EQ(askIsOpen(L"C:\\docs\\a.txt2"), 0);
  EXPECT_EQ(askIsOpen(L"C:\\docs\\a.tx"), 0);
  setDocumentPath(nullptr);
}

TEST(InstanceRequest, MalformedRequestsAreRefusedWithoutReadingPastTheData) {
  resetDocument();
  setDocumentPath(L"C:\\a");
  // The data block ends exactly at cbData with no terminator inside: a
  // reader that looked further would find a matching terminator after it.
  std::vector<wchar_t> noTerminator = {L'C', L':', L'\\', L'a', L'\0'};
  struct Case {
    const char* what;
    const void* data;
    DWORD bytes;
  } cases[] = {
      {"empty", noTerminator.data(), 0},
      {"odd byte count", noTerminator.data(), 9},
      {"no terminator within cbData", noTerminator.data(), 8},
      {"larger than any path", noTerminator.data(), (MAX_COPYDATA_PATH_UNITS + 1) * 2},
      {"no data", nullptr, 10},
  };
  for (const Case& c : cases) {
    COPYDATASTRUCT copy = {CD_IS_OPEN, c.bytes, const_cast<void*>(c.data)};
    EXPECT_FALSE(copyDataPath(&copy).has_value()) << c.what;
    // The oversized case claims more bytes than the 10 the buffer holds, so it goes to
    // copyDataPath alone and is not sent as a message.
    if (c.bytes <= 10) {
      EXPECT_EQ(sendCopyData(CD_IS_OPEN, c.data, c.bytes), 0) << c.what;
    }
  }
  // Counting the terminator, 5 units of 2 bytes, turns the answer into 1, so the zeros above come
  // from the malformed shape and not from a different path.
  EXPECT_EQ(sendCopyData(CD_IS_OPEN, noTerminator.data(), 10), 1) << "the same path, well formed";
  setDocumentPath(nullptr);
}

TEST(InstanceRequest, OtherRequestsGoToTheDefaultProcedure) {
  ensureEditorStarted();
  std::wstring path = L"C:\\a";
  EXPECT_EQ(sendCopyData(77, path.c_str(), 10), 0);
  COPYDATASTRUCT copy = {77, 10, path.data()};
  // A result of 0 could also be a real answer, so the function is asked directly: no value means
  // it did not take the request.
  EXPECT_FALSE(answerInstanceRequest(&copy).has_value());
}

}  // namespace
