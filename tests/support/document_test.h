// A fixture for tests that open and save: an empty untitled document in the
// test window's control, or in the editor's when the editor runs.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/control_fixture.h"
#include "support/dialog_answerer.h"
#include "support/files_and_processes.h"

class DocumentTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A file in the test's folder with these bytes; returns its path.
  std::wstring makeFile(const std::wstring& name, const std::string& bytes);
  // The paths the document took since SetUp (documentEvents.pathChanged), in
  // order; an empty one when it became untitled.
  const std::vector<std::wstring>& pathsTaken() const;
  TempFolder folder;
};

// Empties the document and makes it untitled and unmodified.
void clearDocument();
// Expects that no dialog shows up while body runs (one that does is closed).
void expectNoDialog(const std::function<void()>& body, const char* what);
