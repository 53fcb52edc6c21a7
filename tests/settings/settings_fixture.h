// Puts the settings and the recent files back to their built-in defaults for
// each test, and restores what the running editor had afterwards.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "document/document_state.h"
#include "settings/recent_files.h"

void resetSettings();
std::wstring temporaryPath(const wchar_t* name);
std::string fileBytes(const std::wstring& path);

class SettingsTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  DocumentState savedDocument_;
  RecentFileEntry savedRecent_[RECENT_FILE_SLOTS];
};
