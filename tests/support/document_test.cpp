#include "support/document_test.h"

#include "document/document_state.h"
#include "document/format_setters.h"
#include "editing/edit_control.h"
#include "editing/undo_history.h"
#include "support/editor_fixture.h"

void DocumentTest::SetUp() {
  resetDocument();
  resetUndoHistory();
  setEncoding(0);
  setLineEnding(0);
  documentState.options |= OPTION_AUTO_RELOAD;
  takeQuitMessage();
}

void DocumentTest::TearDown() {
  resetDocument();
  setEncoding(0);
  setLineEnding(0);
  takeQuitMessage();
}

std::wstring DocumentTest::makeFile(const std::wstring& name, const std::string& bytes) {
  std::wstring path = folder.file(name);
  writeBytes(path, bytes);
  return path;
}

void activateMainWindow(WPARAM state) { SendMessageW(editor.mainWindow, WM_ACTIVATE, state, 0); }

std::wstring titleFor(const std::wstring& name) { return name + L" - Welo"; }

void expectNoDialog(const std::function<void()>& body, const char* what) {
  DialogAnswerer watch(pressButton(IDOK), 400);
  body();
  EXPECT_FALSE(watch.finish()) << what << ": unexpected dialog \"" << testing::PrintToString(watch.text());
}
