/*
 * Checks what the editor does when its open file is changed by another program. The fixture opens
 * a file holding "version 1"; a test then rewrites it, dates it relative to
 * documentState.lastLoadTime and activates the main window, which is the moment the editor looks
 * for a change. An unmodified document is reloaded silently and a modified one only after a
 * question, while a locked or refused file leaves the text as it is. The last test covers a
 * warning box that itself causes such an activation.
 */
#include <string>
#include <vector>

#include "app/editor_state.h"
#include "document/document_events.h"
#include "document/document_state.h"
#include "document/file_access.h"
#include "document/format_setters.h"
#include "document/open_document.h"
#include "support/document_test.h"
#include "editing/edit_control.h"
#include "support/dialog_answerer.h"
#include "support/editor_fixture.h"

namespace {

constexpr wchar_t RELOAD_QUESTION[] =
    L"The currently opened file has been modified by another process. Would you like to reload it"
    L"?\r\nYou may lose unsaved work.";

class ExternalChange : public EditorDocumentTest {
 protected:
  void SetUp() override {
    EditorDocumentTest::SetUp();
    path = makeFile(L"watched.txt", "version 1");
    ASSERT_TRUE(openDocument(path.c_str(), 0));
  }
  // Another program writes the file, a few seconds after the editor loaded it.
  void writeFromOutside(const std::string& bytes, int secondsLater = 5) {
    // The order matters: writing sets the file's time to now, so the chosen time has to be set
    // afterwards. Dating it from the load time makes the file newer without the test having to
    // wait.
    writeBytes(path, bytes);
    setWriteTime(path, documentState.lastLoadTime + secondsLater);
  }
  std::wstring path;
};

TEST_F(ExternalChange, UnmodifiedDocumentIsReloadedSilently) {
  // A selection other than the start shows that the reload puts it back: 3 to 4 is still selected
  // in the new text.
  SendMessageW(editControl, EM_SETSEL, 3, 4);
  writeFromOutside("version 2");
  const UnixSeconds before = documentState.lastLoadTime;
  expectNoDialog([] { activateMainWindow(); }, "silent reload");
  EXPECT_EQ(editText(), L"version 2");
  EXPECT_EQ(editSelection(), std::make_pair(DWORD(3), DWORD(4)));
  // Times are whole seconds, and the reload may fall in the same second as the first load, so
  // equal is allowed.
  EXPECT_GE(documentState.lastLoadTime, before);
  expectNoDialog([] { activateMainWindow(); }, "nothing new");
}

// Each step but the last leaves the text at "version 1" for a different reason. The final
// activation loads "version 3" with no further write, which shows that the change was still
// waiting to be noticed.
TEST_F(ExternalChange, NotNoticedWithinTheSameSecondOrWhenOff) {
  writeFromOutside("version 2", 0);
  activateMainWindow();
  EXPECT_EQ(editText(), L"version 1") << "same second as the load";
  writeFromOutside("version 3");
  activateMainWindow(WA_INACTIVE);
  EXPECT_EQ(editText(), L"version 1") << "deactivation";
  documentState.options &= ~OPTION_AUTO_RELOAD;
  activateMainWindow();
  EXPECT_EQ(editText(), L"version 1") << "auto reload off";
  documentState.options |= OPTION_AUTO_RELOAD;
  activateMainWindow(WA_CLICKACTIVE);
  EXPECT_EQ(editText(), L"version 3");
}

TEST_F(ExternalChange, ReloadDecodesWithTheSelectedEncoding) {
  setEncoding(850);
  // Byte 0x82 is é in code page 850 but not in the Windows ANSI pages, so the right letter shows
  // that the reload kept the chosen encoding.
  writeFromOutside("caf\x82");
  activateMainWindow();
  EXPECT_EQ(editText(), L"caf\u00e9");
  EXPECT_EQ(documentState.currentEncoding, 850);
}

TEST_F(ExternalChange, ModifiedDocumentAsksEveryActivationUntilYes) {
  typeText(L"mine ");
  writeFromOutside("version 2");
  const UnixSeconds loaded = documentState.lastLoadTime;
  {
    // The answerer has to exist before the activation, because the question is modal and
    // activateMainWindow does not return until it is answered.
    DialogAnswerer answer(pressButton(IDNO));
    activateMainWindow();
    ASSERT_TRUE(answer.finish());
    EXPECT_EQ(answer.title(), L"Question");
    EXPECT_EQ(answer.text(), RELOAD_QUESTION);
  }
  EXPECT_EQ(editText(), L"mine version 1");
  EXPECT_TRUE(modified());
  // No leaves the load time as it was, so the file still counts as newer and the next activation
  // asks again.
  EXPECT_EQ(documentState.lastLoadTime, loaded);
  EXPECT_TRUE(documentState.option(OPTION_AUTO_RELOAD)) << "the option is back after the question";
  {
    DialogAnswerer answer(pressButton(IDYES));
    activateMainWindow();
    ASSERT_TRUE(answer.finish());
  }
  EXPECT_EQ(editText(), L"version 2");
  EXPECT_FALSE(modified());
}

TEST_F(ExternalChange, LockedFileWaitsUntilItIsReleased) {
  writeFromOutside("version 2");
  // Share mode 0 keeps everyone else from opening the file while this handle is open, as a program
  // in the middle of writing might.
  HANDLE lock = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  EXPECT_EQ(fileWriteTime(path.c_str()), 0);
  expectNoDialog([] { activateMainWindow(); }, "locked file");
  EXPECT_EQ(editText(), L"version 1") << "a file being written is not read";
  CloseHandle(lock);
  activateMainWindow();
  EXPECT_EQ(editText(), L"version 2");
}

TEST_F(ExternalChange, RefusedReloadReportsOnceAndAsksNothingMore) {
  // The length is given because the text holds a zero byte, at which a plain C string would end: 6
  // + 1 + 3 = 10 bytes.
  writeFromOutside(std::string("binary\0now", 10));
  bool secondBox = false;
  DialogAnswerer answer([&secondBox](HWND box) {
    // The box's own activation changes must not start a second check.
    DWORD_PTR ignored = 0;
    // The time limit keeps this callback from hanging if the activation does open a second box,
    // since the main window would not answer until that box is closed.
    SendMessageTimeoutW(editor.mainWindow, WM_ACTIVATE, WA_ACTIVE, 0, SMTO_NORMAL, 2000, &ignored);
    HWND other = findProcessDialog();
    if (other && other != box) {
      secondBox = true;
      pressButton(IDOK)(other);
      // Gives the second box time to close before the first one is answered.
      Sleep(200);
    }
    pressButton(IDOK)(box);
  });
  activateMainWindow();
  ASSERT_TRUE(answer.finish());
  EXPECT_EQ(answer.title(), L"Error");
  EXPECT_FALSE(secondBox);
  EXPECT_EQ(editText(), L"version 1");
  EXPECT_TRUE(documentState.option(OPTION_AUTO_RELOAD));
}

// The warning's box takes the activation; when it gives it back, the file
// must count as loaded already, or the check for outside changes reloads
// it and the warning comes twice. At start-up no file has been loaded yet.
int opensSeen = 0;

TEST_F(EditorDocumentTest, TheOddLengthWarningComesOnceWhenTheWindowIsActivatedBehindIt) {
  // The bytes are a UTF-16LE byte order mark, "a", "b" and half a unit: 2 + 2 + 2 + 1 = 7. The
  // literal is split after \xFE because the letter a is a hex digit and would be read as part of
  // the escape.
  const std::wstring odd = makeFile(L"odd.txt", std::string("\xFF\xFE" "a\0b\0c", 7));
  documentState.lastLoadTime = 0;
  // documentEvents outlives the test, so the handler found here is put back once the boxes have
  // been answered.
  const auto afterOpen = documentEvents.afterOpen;
  documentEvents.afterOpen = [](const wchar_t*) { ++opensSeen; };
  opensSeen = 0;
  bool activated = false;
  const std::vector<std::wstring> boxes = answerEveryBox(
      [&] { EXPECT_TRUE(openDocument(odd.c_str(), OPEN_QUIET)); },
      [&activated](HWND) {
        // A second box means the fault is there; more would only nest deeper.
        if (activated) documentState.options &= ~OPTION_AUTO_RELOAD;
        if (activated) return;
        activated = true;
        // Sent while the warning is still open, this is the activation that would start a reload
        // if the load time were not yet set.
        SendMessageTimeoutW(editor.mainWindow, WM_ACTIVATE, WA_ACTIVE, 0, SMTO_NORMAL, 1000, nullptr);
      });
  documentEvents.afterOpen = afterOpen;
  EXPECT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
  EXPECT_EQ(opensSeen, 1);
  // The odd last byte makes no character and is left out of the text.
  EXPECT_EQ(editText(), L"ab");
}

}  // namespace
