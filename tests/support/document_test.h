// A fixture for tests that open and save through the real editor window.
#pragma once
#include <gtest/gtest.h>

#include "app/editor_state.h"
#include "support/dialog_answerer.h"
#include "support/editor_fixture.h"
#include "support/files_and_processes.h"

class DocumentTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A file in the test's folder with these bytes; returns its path.
  std::wstring makeFile(const std::wstring& name, const std::string& bytes);
  TempFolder folder;
};

void activateMainWindow(WPARAM state = WA_ACTIVE);
std::wstring titleFor(const std::wstring& name);
// Expects that no dialog shows up while body runs (one that does is closed).
void expectNoDialog(const std::function<void()>& body, const char* what);
