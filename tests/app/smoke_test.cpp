/*
 * Starts the editor and checks its main window and untitled title.
 */
#include <gtest/gtest.h>
#include "app/editor_state.h"
#include "support/editor_fixture.h"
TEST(Smoke, Starts) { ensureEditorStarted(); EXPECT_NE(editor.mainWindow, nullptr); EXPECT_EQ(windowText(editor.mainWindow), L"Untitled - Welo"); }
