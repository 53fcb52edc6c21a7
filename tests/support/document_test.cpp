/*
 * Gives each test an empty, untitled document with default settings and records the paths it
 * takes. The recorder sits in front of the installed pathChanged handler and passes each path on.
 * SetUp clears the document before hooking in, so that reset is not recorded, and TearDown puts
 * the handler back before it clears again.
 */
#include "support/document_test.h"

#include "document/document_events.h"
#include "document/document_state.h"
#include "document/format_setters.h"
#include "editing/edit_control.h"
#include "editing/undo_history.h"

namespace {

std::vector<std::wstring> paths;
void (*passPathOn)(const wchar_t*) = nullptr;

// Notes the path, then hands it to the handler the layers above installed.
void notePath(const wchar_t* path) {
  paths.push_back(path ? path : L"");
  passPathOn(path);
}

}  // namespace

void clearDocument() {
  clearText();
  documentState.currentPath.reset();
  documentEvents.pathChanged(nullptr);
  pumpMessages();
}

void DocumentTest::SetUp() {
  ensureDocumentWindow();
  clearDocument();
  resetUndoHistory();
  setEncoding(0);
  setLineEnding(0);
  documentState.options |= OPTION_AUTO_RELOAD;
  // A WM_QUIT left pending would end the next message loop a test runs.
  takeQuitMessage();
  paths.clear();
  passPathOn = documentEvents.pathChanged;
  documentEvents.pathChanged = notePath;
}

void DocumentTest::TearDown() {
  documentEvents.pathChanged = passPathOn;
  clearDocument();
  setEncoding(0);
  setLineEnding(0);
  takeQuitMessage();
}

std::wstring DocumentTest::makeFile(const std::wstring& name, const std::string& bytes) {
  std::wstring path = folder.file(name);
  writeBytes(path, bytes);
  return path;
}

const std::vector<std::wstring>& DocumentTest::pathsTaken() const { return paths; }

void expectNoDialog(const std::function<void()>& body, const char* what) {
  // The watch lasts 400 ms unless a dialog ends it: a quiet body that returns after 10 ms still
  // waits about 390 ms in finish().
  DialogAnswerer watch(pressButton(IDOK), 400);
  body();
  EXPECT_FALSE(watch.finish()) << what << ": unexpected dialog \"" << testing::PrintToString(watch.text());
}
