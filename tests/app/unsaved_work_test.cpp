/*
 * Checks that a modified document is not lost when another file is opened or the window closes,
 * whether the user or another program asks. Each test types some work, triggers the operation, and
 * has the dialogs answered while the main thread is blocked inside them. It then compares the
 * dialogs, the text, the file on disk and the quit message with what the answer should lead to.
 * Requests from other programs take two steps: the reply comes at once, while the question and the
 * opening wait until messages are pumped.
 */
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/editor_state.h"
#include "app/main_window.h"
#include "app/status_line.h"
#include "document/document_state.h"
#include "document/file_access.h"
#include "document/open_document.h"
#include "support/document_test.h"
#include "resources/private_messages.h"
#include "resources/resource_ids.h"
#include "support/editor_fixture.h"
#include "support/shell_drop.h"

namespace {

std::wstring saveQuestion(const std::wstring& name, const std::wstring& next) {
  return L"Do you want to save changes to " + name + L" before " + next + L"?";
}

enum class Operation { OPEN, OPEN_WITH_ENCODING, RECENT_FILE, DROP, CLOSE };
// Says which button is pressed and, after Yes, how the save turns out. The test below brings about
// each outcome through the file's attributes and the document's path.
enum class Answer { YES_SAVE_FAILS, YES_SAVE_AS_CANCELLED, YES_SAVED, NO, CANCEL };

const char* nameOf(Operation operation) {
  switch (operation) {
    case Operation::OPEN: return "Open";
    case Operation::OPEN_WITH_ENCODING: return "Open using selected encoding";
    case Operation::RECENT_FILE: return "recent file";
    case Operation::DROP: return "a file dropped on the window";
    case Operation::CLOSE: return "close";
  }
  return "";
}

// What the question says comes next.
std::wstring nextStep(Operation operation) {
  switch (operation) {
    case Operation::OPEN:
    case Operation::OPEN_WITH_ENCODING: return L"opening another file";
    case Operation::RECENT_FILE:
    case Operation::DROP: return L"opening other.txt";
    case Operation::CLOSE: return L"closing";
  }
  return L"";
}

const char* nameOf(Answer answer) {
  switch (answer) {
    case Answer::YES_SAVE_FAILS: return "Yes, the save fails";
    case Answer::YES_SAVE_AS_CANCELLED: return "Yes, Save as cancelled";
    case Answer::YES_SAVED: return "Yes, saved";
    case Answer::NO: return "No";
    case Answer::CANCEL: return "Cancel";
  }
  return "";
}

// Runs with the check for outside changes off, and turns it on again afterwards whatever it was
// before.
class UnsavedWork : public EditorDocumentTest {
 protected:
  // The files here are written just before use; the check for outside
  // changes would take them for changed by another program.
  void SetUp() override {
    EditorDocumentTest::SetUp();
    documentState.options &= ~OPTION_AUTO_RELOAD;
  }
  void TearDown() override {
    documentState.options |= OPTION_AUTO_RELOAD;
    EditorDocumentTest::TearDown();
  }
};

// Every operation that replaces a modified document asks first, and only goes
// on when the user discards the changes or they really were written.
TEST_F(UnsavedWork, OperationsAskAndGoOnOnlyWhenTheWorkIsSafe) {
  const std::wstring other = makeFile(L"other.txt", "other content");
  for (Operation operation :
       {Operation::OPEN, Operation::OPEN_WITH_ENCODING, Operation::RECENT_FILE, Operation::DROP, Operation::CLOSE}) {
    for (Answer answer : {Answer::YES_SAVE_FAILS, Answer::YES_SAVE_AS_CANCELLED, Answer::YES_SAVED, Answer::NO,
                          Answer::CANCEL}) {
      SCOPED_TRACE(std::string(nameOf(operation)) + ", " + nameOf(answer));
      resetDocument();
      // Drops a quit message left by an earlier round, so the check after the operation sees only
      // this round's.
      takeQuitMessage();
      const std::wstring own = makeFile(L"own.txt", "on disk");
      // A read-only file makes the save fail with the access error that is expected below.
      SetFileAttributesW(own.c_str(), answer == Answer::YES_SAVE_FAILS ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
      // Without a path the document is untitled, so Yes leads to the Save as dialog, which this
      // case cancels.
      if (answer != Answer::YES_SAVE_AS_CANCELLED) setDocumentPath(own.c_str());
      typeText(L"my work");

      DialogSequence sequence;
      // The three outcomes that start with Yes share IDYES.
      const int button = answer == Answer::NO ? IDNO : answer == Answer::CANCEL ? IDCANCEL : IDYES;
      // The steps must stand in the order the dialogs appear: the question, then the error box or
      // Save as, then the Open dialog. Cancel needs just the first; Yes with a good save, then
      // Open, needs the first and the last.
      sequence.steps.push_back(pressButton(button));
      if (answer == Answer::YES_SAVE_FAILS) sequence.steps.push_back(pressButton(IDOK));
      if (answer == Answer::YES_SAVE_AS_CANCELLED) sequence.steps.push_back(pressButton(IDCANCEL));
      const bool goesOn = answer == Answer::NO || answer == Answer::YES_SAVED;
      const bool hasDialog = operation == Operation::OPEN || operation == Operation::OPEN_WITH_ENCODING;
      // A recent file or a dropped one is already named, and closing needs no name, so these show
      // no file dialog.
      if (goesOn && hasDialog) sequence.steps.push_back(typeFileName(other));

      // Must be ready before the operation starts, because the calls below do not return until
      // their dialogs are answered.
      DialogAnswerer answerer(answerInOrder(sequence));
      switch (operation) {
        case Operation::OPEN: command(CMD_OPEN); break;
        case Operation::OPEN_WITH_ENCODING: command(CMD_OPEN_SELECTED_ENCODING); break;
        case Operation::RECENT_FILE: openAfterSaveQuestion(other.c_str(), OPEN_KEEP_SELECTION); break;
        case Operation::DROP: dropOnMainWindow({other}); break;
        case Operation::CLOSE: SendMessageW(editor.mainWindow, WM_CLOSE, 0, 0); break;
      }
      ASSERT_TRUE(answerer.finish());
      // As many dialogs came as were planned. Asserted, because the checks below index into the
      // recorded titles and texts.
      ASSERT_EQ(sequence.titles.size(), sequence.steps.size());
      EXPECT_EQ(sequence.titles[0], L"Question");
      const bool untitled = answer == Answer::YES_SAVE_AS_CANCELLED;
      EXPECT_EQ(sequence.texts[0], saveQuestion(untitled ? L"Untitled" : L"own.txt", nextStep(operation)));
      if (answer == Answer::YES_SAVE_FAILS) {
        EXPECT_EQ(sequence.texts[1],
                  L"Unable to save the file " + own + L": " + systemErrorText(ERROR_ACCESS_DENIED));
      }
      if (answer == Answer::YES_SAVE_AS_CANCELLED) {
        EXPECT_EQ(sequence.titles[1], L"Save as");
      }

      const bool quit = takeQuitMessage();
      if (operation == Operation::CLOSE) {
        EXPECT_EQ(quit, goesOn);
        // The text is compared only when the close was refused; after a close that goes on, just
        // the quit message counts.
        if (!goesOn) {
          EXPECT_EQ(editText(), L"my work");
        }
      } else {
        EXPECT_FALSE(quit);
        EXPECT_EQ(editText(), goesOn ? L"other content" : L"my work");
      }
      if (!goesOn) {
        EXPECT_TRUE(modified());
      }
      // Only a save that succeeded may change the file. After No or a failed save it still holds
      // the old content.
      EXPECT_EQ(readBytes(own), answer == Answer::YES_SAVED ? "my work" : "on disk");
      // The read-only mark would keep the next round from writing the file anew.
      SetFileAttributesW(own.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
  }
}

// Sends the path as another program would. The size is in bytes and includes the terminator, so
// "a.txt" counts as 12. SendMessageW returns only after the window has handled the message, so the
// path outlives its use.
LRESULT requestOpen(const std::wstring& path) {
  COPYDATASTRUCT copy = {CD_OPEN, static_cast<DWORD>((path.size() + 1) * 2), const_cast<wchar_t*>(path.c_str())};
  return SendMessageW(editor.mainWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
}

TEST_F(UnsavedWork, OpenRequestOnAnUnmodifiedDocumentOpensQuietly) {
  const std::wstring other = makeFile(L"requested.txt", "requested");
  // The reply is 1 although the file is missing: it says that the name is well formed, not that a
  // file was opened.
  expectNoDialog([&] { EXPECT_EQ(requestOpen(folder.file(L"missing.txt")), 1); }, "missing file");
  EXPECT_EQ(editText(), L"");
  EXPECT_EQ(requestOpen(other), 1);
  EXPECT_EQ(editText(), L"requested");
  EXPECT_EQ(windowText(editor.mainWindow), titleFor(L"requested.txt"));
}

TEST_F(UnsavedWork, OpenRequestOnAModifiedDocumentIsAnsweredThenAsks) {
  const std::wstring other = makeFile(L"requested.txt", "requested");
  struct Case {
    int button;
    const wchar_t* text;
    const char* ownFile;  // what the document's own file holds afterwards
  } cases[] = {{IDCANCEL, L"my work", "on disk"}, {IDNO, L"requested", "on disk"}, {IDYES, L"requested", "my work"}};
  for (const Case& c : cases) {
    resetDocument();
    const std::wstring own = makeFile(L"own.txt", "on disk");
    setDocumentPath(own.c_str());
    typeText(L"my work");
    // The sender gets its reply before any question shows; otherwise it would be blocked until the
    // user answers.
    expectNoDialog([&] { EXPECT_EQ(requestOpen(other), 1); }, "the request is answered first");
    EXPECT_EQ(editText(), L"my work");
    DialogAnswerer answer(pressButton(c.button));
    // Takes up the waiting request, which opens the question on this thread and returns once the
    // other side has pressed the button.
    pumpMessages();
    ASSERT_TRUE(answer.finish());
    EXPECT_EQ(answer.text(), saveQuestion(L"own.txt", L"opening requested.txt"));
    EXPECT_EQ(editText(), c.text);
    EXPECT_EQ(readBytes(own), c.ownFile);
  }
}

// Requests that come while a save question is open wait for it: there is
// never more than one question, and once the first is answered No the others
// open in turn without one.
TEST_F(UnsavedWork, OpenRequestsAskOneQuestionAtATime) {
  const std::wstring files[] = {makeFile(L"first.txt", "first"), makeFile(L"second.txt", "second"),
                                makeFile(L"third.txt", "third")};
  typeText(L"my work");
  // No messages are pumped between these, so three requests wait before the first question can
  // open.
  for (const std::wstring& file : files) EXPECT_EQ(requestOpen(file), 1);
  // Every question is answered No, once the waiting requests' messages had
  // time to come; until none has come for a while.
  std::atomic<size_t> questions{0}, mostAtOnce{0};
  std::atomic<bool> done{false};
  // Answers from a second thread, because the question blocks this one. The counters and the flag
  // are atomic since both threads use them.
  std::thread answering([&] {
    // Ends after 1.5 seconds without a dialog. Each answered round starts that time again, so a
    // later question is still caught.
    for (ULONGLONG quiet = GetTickCount64(); GetTickCount64() - quiet < 1500;) {
      if (!findProcessDialog()) {
        Sleep(20);
        continue;
      }
      Sleep(700);
      std::vector<HWND> open;
      while (HWND box = findProcessDialog(open)) open.push_back(box);
      questions += open.size();
      mostAtOnce = std::max<size_t>(mostAtOnce, open.size());
      for (auto box = open.rbegin(); box != open.rend(); ++box) pressButton(IDNO)(*box);
      quiet = GetTickCount64();
    }
    done = true;
  });
  // The questions open on this thread, so it has to keep pumping until the other one has seen the
  // quiet period.
  while (!done) {
    pumpMessages();
    Sleep(20);
  }
  answering.join();
  EXPECT_EQ(mostAtOnce, 1u);
  // No to the first question lets first.txt replace the work. The document is then unmodified, so
  // the second and third files open without asking, and the last one stays.
  EXPECT_EQ(questions, 1u);
  EXPECT_EQ(editText(), L"third");
}

// A name that is no path is refused (the reply says so) and never asked
// about; a well-formed name of a file that is not there is not asked about either.
TEST_F(UnsavedWork, OpenRequestsForNamesThatAreNoPathsAreRefused) {
  typeText(L"my work");
  const struct {
    std::wstring name;
    LRESULT reply;
  } cases[] = {
      {L"relative.txt", 0},
      {L"C:", 0},
      {L"C:\\a\x01" L"b.txt", 0},
      {L"C:\\a<b>.txt", 0},
      {L"C:\\what?.txt", 0},
      {L"\u25ca\u25ca garbage", 0},
      {folder.file(L"missing.txt"), 1},
      {L"\\\\?\\" + folder.file(L"missing too.txt"), 1},
  };
  for (const auto& c : cases) {
    // Messages are pumped inside the check, so a question that came only after the reply would be
    // noticed too.
    expectNoDialog([&] {
      EXPECT_EQ(requestOpen(c.name), c.reply) << std::string(c.name.begin(), c.name.end());
      pumpMessages();
    }, "a refused name");
    EXPECT_EQ(editText(), L"my work");
  }
}

// Any process can post the private message that a request waits; what it
// carries is never read, and without a waiting request nothing happens.
TEST_F(UnsavedWork, ForeignOpenRequestMessagesAreIgnored) {
  const std::wstring other = makeFile(L"requested.txt", "requested");
  typeText(L"my work");
  std::wstring live = L"not the receiver's to free";
  // The last value points to a live string, so a receiver that took it for its own request would
  // find readable memory; the text is compared afterwards.
  const LPARAM garbage[] = {0, 1, static_cast<LPARAM>(0xDEADBEEF), reinterpret_cast<LPARAM>(&live)};
  for (LPARAM value : garbage) PostMessageW(editor.mainWindow, WM_USER, UM_OPEN_REQUEST, value);
  expectNoDialog(pumpMessages, "no request waits");
  EXPECT_EQ(editText(), L"my work");
  EXPECT_EQ(live, L"not the receiver's to free");

  // A real request is served once, whichever of the messages comes first.
  EXPECT_EQ(requestOpen(other), 1);
  // Queued behind the real request's own message. The first to arrive serves the request, and the
  // second finds nothing waiting.
  PostMessageW(editor.mainWindow, WM_USER, UM_OPEN_REQUEST, static_cast<LPARAM>(0xDEADBEEF));
  DialogAnswerer answer(pressButton(IDNO));
  pumpMessages();
  ASSERT_TRUE(answer.finish());
  EXPECT_EQ(editText(), L"requested");
  expectNoDialog(pumpMessages, "the request was served");
}

}  // namespace
