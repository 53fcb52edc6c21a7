/*
 * Copies text to the real system clipboard and reads it back, including when it holds no text or
 * is held by another thread. The clipboard is shared by the whole desktop, so each test first puts
 * its own known text there.
 */
#include "editing/clipboard.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "support/control_fixture.h"

namespace {

class ClipboardTest : public testing::Test {
 protected:
  void SetUp() override { ensureDocumentWindow(); }
};

TEST_F(ClipboardTest, TextGoesOnTheClipboardAndComesBack) {
  struct Case {
    const wchar_t* text;
    // Zero or less takes the whole text; 3 takes "abc" from "abcdef".
    int count;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"h\u00e9llo\r\nw\u00f6rld \u20ac", 0, L"h\u00e9llo\r\nw\u00f6rld \u20ac"},
      {L"abcdef", 3, L"abc"},
      {L"abcdef", -1, L"abcdef"},
      {L"", 0, L""},
      {nullptr, 0, L""},
      {L"ab", 10, L"ab"},  // a count past the text stops at its end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count);
    ASSERT_TRUE(copyTextToClipboard(c.text, c.count));
    int length = -1;
    std::optional<std::wstring> read = readClipboardText(&length);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, c.expected);
    EXPECT_EQ(length, static_cast<int>(wcslen(c.expected)));
  }
}

TEST_F(ClipboardTest, ABitmapAloneIsNoText) {
  ASSERT_TRUE(copyTextToClipboard(L"old text", 0));
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Setting a bitmap only adds a format, so the old text would stay readable without this.
  EmptyClipboard();
  ASSERT_NE(SetClipboardData(CF_BITMAP, CreateBitmap(8, 8, 1, 1, nullptr)), nullptr);
  CloseClipboard();

  int length = -1;
  EXPECT_FALSE(readClipboardText(&length).has_value());
  EXPECT_EQ(length, -1);
}

TEST_F(ClipboardTest, AClipboardHeldElsewhereGivesNothing) {
  ASSERT_TRUE(copyTextToClipboard(L"before", 0));
  HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Opened on a second thread, so that the calls on this one find it taken.
  std::thread holder([&] {
    bool opened = OpenClipboard(nullptr);
    SetEvent(held);
    WaitForSingleObject(release, 5000);
    if (opened) CloseClipboard();
  });
  WaitForSingleObject(held, 5000);
  EXPECT_FALSE(copyTextToClipboard(L"after", 0));
  EXPECT_FALSE(readClipboardText().has_value());
  SetEvent(release);
  // Joined before the events it waits on are closed and before the last read needs the clipboard
  // free.
  holder.join();
  CloseHandle(held);
  CloseHandle(release);

  // The refused copy must not have emptied the clipboard either.
  EXPECT_EQ(readClipboardText().value_or(L"none"), L"before");
}

}  // namespace
