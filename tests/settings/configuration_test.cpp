/*
 * Checks how settings and the recent file list are read from configuration text, written back and
 * kept when writing fails. Most of the tests pass text to the reader and then look at the globals
 * documentState and recentFiles, which the reader fills and the writer takes its values from.
 * Because that state is shared, resetSettings must run between two readings in one test, or a
 * value left by the first could pass for a result of the second. The tests with real files work on
 * temporary paths and compare exact bytes, so the order of the keys and the CR LF line ends count
 * too.
 */
#include "settings/configuration.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "document/document_state.h"
#include "document/file_access.h"
#include "settings_fixture.h"
#include "support/dialog_answerer.h"
#include "support/control_fixture.h"
#include "support/temp_folder.h"

namespace {

using ConfigurationTest = SettingsTest;

// These readers are plain functions so that they fit the function pointer in the case table below;
// the lambdas without captures there convert to the same pointer type.
int wrapBit() { return documentState.option(OPTION_AUTO_LINE_WRAP); }
int reloadBit() { return documentState.option(OPTION_AUTO_RELOAD); }
int statusBarBit() { return documentState.option(OPTION_SHOW_STATUS_BAR); }
int tabSpaces() { return documentState.defaultTabSpaces; }
int encoding() { return documentState.defaultEncoding; }

TEST_F(ConfigurationTest, ReadsEachValueByTheRules) {
  // One configuration text, the one value to look at afterwards, and what it must be.
  struct Case {
    const char* text;
    int (*read)();
    int expected;
  };
  // defaultTabSpaces is 0 after a reset, so an expected 0 mostly means that the line was not
  // taken: a blank before the key, a comment sign, or no "=" right after the key. Values outside 0
  // to 8 go to the nearer end, so 20 gives 8 and -1 gives 0, while an encoding keeps even -3. The
  // last line for a key wins, and text that is no number counts as 0. Reading a default also sets
  // the current value that goes with it.
  const Case cases[] = {
      {"defaultTabSpaces=3\r\n", tabSpaces, 3},
      {"DefaultTabSpaces=3\r\n", tabSpaces, 3},
      {"DEFAULTTABSPACES=3\n", tabSpaces, 3},
      {"defaultTabSpaces=5\r\r\n", tabSpaces, 5},
      {"defaultTabSpaces=20\r\n", tabSpaces, 8},
      {"defaultTabSpaces=-1\r\n", tabSpaces, 0},
      {"defaultTabSpaces=  +6", tabSpaces, 6},
      {" defaultTabSpaces=3\r\n", tabSpaces, 0},
      {"\tdefaultTabSpaces=3\r\n", tabSpaces, 0},
      {";defaultTabSpaces=3\r\n", tabSpaces, 0},
      {"#defaultTabSpaces=3\r\n", tabSpaces, 0},
      {"defaultTabSpaces 3\r\n", tabSpaces, 0},
      {"defaultTabSpaces =3\r\n", tabSpaces, 0},
      {"noSuchKey=3\r\n\r\ndefaultTabSpaces=2\r\n", tabSpaces, 2},
      {"defaultEncoding=65001\r\n", encoding, 65001},
      {"defaultEncoding=-3\r\n", encoding, -3},
      {"defaultEncoding=5\r\ndefaultEncoding=abc\r\n", encoding, 0},
      {"defaultEncoding=28605=x\r\n", encoding, 28605},
      {"fontSize=14\r\n", [] { return documentState.fontSize; }, 14},
      {"scriptEncoding=65001\r\n", [] { return documentState.scriptEncoding; }, 65001},
      {"ScriptEncoding=1252\r\n", [] { return documentState.scriptEncoding; }, 1252},
      {"autoRecovery=0\r\n", [] { return documentState.autoRecovery; }, 0},
      {"defaultLineEnding=2\r\n", [] { return documentState.currentLineEnding; }, 2},
      {"defaultEncoding=65001\r\n", [] { return documentState.currentEncoding; }, 65001},
      {"defaultTabSpaces=20\r\n", [] { return documentState.tabSpaces; }, 8},
      {"autoLineWrap=true\r\n", wrapBit, 1},
      {"autoLineWrap=TRUE\r\n", wrapBit, 1},
      {"AUTOLINEWRAP=True\r\n", wrapBit, 1},
      {"autoLineWrap=1\r\n", wrapBit, 1},
      {"autoLineWrap=2\r\n", wrapBit, 1},
      {"autoLineWrap=yes\r\n", wrapBit, 0},
      {"autoLineWrap=true \r\n", wrapBit, 0},
      {"autoReload=false\r\n", reloadBit, 0},
      {"autoReload=0\r\n", reloadBit, 0},
      {"autoReload=\r\n", reloadBit, 0},
      {"autoReload=yes\r\n", reloadBit, 0},
      {"showStatusBar=0\n", statusBarBit, 0},
      {"smartHome=0\r\nfollowIndentation=0\r\n", [] { return documentState.options; }, 0x12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    // Each case names only a key or two, so everything else has to start from the defaults again.
    // For the switches this matters most: autoReload starts as 1, so "yes" giving 0 shows that an
    // unknown word turns it off and is not merely skipped.
    resetSettings();
    readConfigurationText(c.text);
    EXPECT_EQ(c.read(), c.expected);
  }
}

// The encoding is decided once for the whole text: UTF-8 if all of it is valid, the ANSI code page
// otherwise. The bytes D0 94 are therefore one Cyrillic letter in one case and two characters of
// code page 1252 in another, where a lone E9 stands in a later line.
TEST_F(ConfigurationTest, ReadsTheFontFace) {
  struct Case {
    std::string text;
    std::wstring face;
  };
  // The literal with the UTF-8 mark is split before "fontFace" because "f" is a hexadecimal digit
  // and would be read as part of the \xbf escape. A face of 40 units is cut to 31, unlike a recent
  // path, which is refused when it is too long.
  const Case cases[] = {
      {"fontFace=Lucida Console\r\n", L"Lucida Console"},
      {"FONTFACE=Caf\xe9 \x80\r\n", L"Caf\u00e9 \u20ac"},  // not UTF-8: the ANSI code page, 1252 here
      {"fontFace=Caf\xc3\xa9 \xe2\x82\xac\r\n", L"Caf\u00e9 \u20ac"},  // UTF-8
      {"fontFace=\xe6\x96\xb0\xe5\xae\x8b\xe4\xbd\x93\r\n", L"\u65b0\u5b8b\u4f53"},
      {"\xef\xbb\xbf" "fontFace=\xd0\x94\r\n", L"\u0414"},  // behind the UTF-8 mark
      // One byte that is not UTF-8 anywhere in the file: all of it is ANSI.
      {"fontFace=\xd0\x94\r\nfile1=C:\\caf\xe9@1\r\n", L"\u00d0\u201d"},
      {"fontFace=\r\n", L""},
      {"fontFace=Lucida\r\r\n", L"Lucida"},
      {"fontFace=Lucida\n", L"Lucida"},
      {"fontFace=" + std::string(40, 'x') + "\r\n", std::wstring(31, L'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    resetSettings();
    readConfigurationText(c.text);
    // The face is wrapped in a wstring so that characters are compared, up to the terminating
    // null.
    EXPECT_EQ(std::wstring(documentState.fontFace), c.face);
  }
}

TEST_F(ConfigurationTest, ReadsRecentFiles) {
  // One text, the only slot it may fill, and the path and time expected there. Key fileN fills
  // slot N - 1, so file3 goes to slot 2, and file0 and file8 have no slot.
  struct Case {
    std::string text;
    int slot;  // -1: every slot stays empty
    std::wstring path;
    UnixSeconds lastUsed;
  };
  // The longest path a slot can hold, with one unit left for the terminating null.
  const std::string longest(RECENT_PATH_UNITS - 1, 'a');
  // A line without "@" gives no entry. The path ends at the first "@" and the time is read from
  // what follows, so "C:\me@home\a.txt@100" gives the path "C:\me" and the time 0, as "home" is no
  // number.
  const Case cases[] = {
      {"file3=C:\\docs\\a.txt@100\r\n", 2, L"C:\\docs\\a.txt", 100},
      {"file3=C:\\docs\\a.txt\r\n", -1, L"", 0},
      {"file8=C:\\docs\\a.txt@100\r\n", -1, L"", 0},
      {"file0=C:\\docs\\a.txt@100\r\n", -1, L"", 0},
      {"FILE1=C:\\x.txt@7\n", 0, L"C:\\x.txt", 7},
      {"File7=C:\\x.txt@-5\r\n", 6, L"C:\\x.txt", -5},
      {"file2=C:\\me@home\\a.txt@100\r\n", 1, L"C:\\me", 0},
      {"file4=C:\\caf\xe9.txt@9\r\n", 3, L"C:\\caf\u00e9.txt", 9},
      {"file6=C:\\late.txt@4102444800\r\n", 5, L"C:\\late.txt", 4102444800},  // 2100, past 32 bits
      {"file4=C:\\\xd0\xae\xd0\xbd\xd0\xb8\xd0\xba\xd0\xbe\xd0\xb4.txt@9\r\n", 3,
       L"C:\\\u042e\u043d\u0438\u043a\u043e\u0434.txt", 9},
      {"file6=C:\\\xf0\x9f\x98\x80\\\xe4\xb8\x96.txt@9\r\n", 5, L"C:\\\U0001F600\\\u4e16.txt", 9},
      {"file5=C:\\a-much-longer-name.txt@1\r\nfile5=C:\\b.txt@2\r\n", 4, L"C:\\b.txt", 2},
      {"file1=" + longest + "@3\r\n", 0, std::wstring(longest.begin(), longest.end()), 3},
      // One unit more would not fit the slot: refused rather than cut to another name.
      {"file1=" + longest + "b@3\r\n", -1, L"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    resetSettings();
    readConfigurationText(c.text);
    // All slots are looked at, not just the expected one, so an entry that lands in a wrong slot
    // fails as well.
    for (int slot = 0; slot < RECENT_FILE_SLOTS; ++slot) {
      SCOPED_TRACE(slot);
      if (slot == c.slot) {
        EXPECT_EQ(std::wstring(recentFiles[slot].path), c.path);
        EXPECT_EQ(recentFiles[slot].lastUsed, c.lastUsed);
      } else {
        EXPECT_EQ(recentFiles[slot].path[0], L'\0');
      }
    }
  }
}

TEST_F(ConfigurationTest, ALongLineIsReadInPiecesOf510Bytes) {
  // The first piece is exactly 510 bytes and ends in the face; the rest of the
  // physical line is a line of its own.
  const std::string line = "fontFace=" + std::string(501, 'x') + "fontSize=20\r\n";
  // "fontFace=" has 9 bytes and the x's are 501, so the 510 bytes end right before "fontSize=20",
  // which then counts as a key at the start of a line. The tab setting after it shows that normal
  // reading goes on at the next line break.
  readConfigurationText(line + "defaultTabSpaces=2\r\n");
  EXPECT_EQ(std::wstring(documentState.fontFace), std::wstring(31, L'x'));
  EXPECT_EQ(documentState.fontSize, 20);
  EXPECT_EQ(documentState.defaultTabSpaces, 2);

  resetSettings();
  // The first piece holds the key and 501 of the y's but no "@", so it gives no entry. The second
  // piece is the other 99 y's with "@5", which has no key. Neither half may fill the slot.
  readConfigurationText("file2=C:\\" + std::string(600, 'y') + "@5\r\n");
  EXPECT_EQ(recentFiles[1].path[0], L'\0');
}

// The exact bytes written for settings at their defaults. Empty recent slots get no line, so no
// fileN key appears. Tests that expect this text without a reset of their own rely on the fixture
// starting them from the defaults.
constexpr char DEFAULT_FILE[] =
    "defaultEncoding=0\r\ndefaultLineEnding=0\r\ndefaultTabSpaces=0\r\n"
    "autoLineWrap=0\r\nautoReload=1\r\nsmartHome=1\r\nfollowIndentation=1\r\nshowStatusBar=1\r\n"
    "fontFace=Courier new\r\nfontSize=12\r\nscriptEncoding=0\r\nautoRecovery=1\r\n";

TEST_F(ConfigurationTest, WithoutAFileTheDefaultsStayAndAreWrittenAtExit) {
  const std::wstring path = temporaryPath(L"welo-no-such.ini");
  // A file left by an earlier run would be read and spoil the test.
  DeleteFileW(path.c_str());
  documentState.fontSize = 30;  // a missing file changes nothing at all
  readConfiguration(path.c_str());
  EXPECT_EQ(documentState.fontSize, 30);

  resetSettings();
  readConfiguration(path.c_str());
  // 0x1E is the four switches that are on by default: reload, smart home, indentation and status
  // bar. Line wrap is off.
  EXPECT_EQ(documentState.options, 0x1E);
  EXPECT_EQ(std::wstring(documentState.fontFace), L"Courier new");
  writeConfiguration(path.c_str());
  EXPECT_EQ(fileBytes(path), DEFAULT_FILE);
  DeleteFileW(path.c_str());
}

TEST_F(ConfigurationTest, WritesEveryValueInOrderAndReadsItBack) {
  documentState.defaultEncoding = 65001;
  documentState.defaultLineEnding = 1;
  documentState.defaultTabSpaces = 4;
  // Two switches on and three off, so that a mix of both has to survive the way out and back.
  documentState.options = OPTION_AUTO_LINE_WRAP | OPTION_SMART_HOME;
  wcscpy(documentState.fontFace, L"Lucida Console");
  documentState.fontSize = 10;
  documentState.scriptEncoding = 65001;
  documentState.autoRecovery = 0;
  setRecentPath(recentFiles[0], L"C:\\notes\\caf\u00e9.txt");
  // Slots 0, 4 and 6 are filled with gaps between them: each entry must keep its own number in the
  // file instead of moving up. The times include a negative one and one past 32 bits.
  recentFiles[0].lastUsed = 1700000000;
  setRecentPath(recentFiles[4], L"D:\\a b\\c.log");
  recentFiles[4].lastUsed = -2;
  setRecentPath(recentFiles[6], L"C:\\late.txt");
  recentFiles[6].lastUsed = 4102444800;

  const std::string expected =
      "defaultEncoding=65001\r\ndefaultLineEnding=1\r\ndefaultTabSpaces=4\r\n"
      "autoLineWrap=1\r\nautoReload=0\r\nsmartHome=1\r\nfollowIndentation=0\r\nshowStatusBar=0\r\n"
      "fontFace=Lucida Console\r\nfontSize=10\r\nscriptEncoding=65001\r\nautoRecovery=0\r\n"
      "file1=C:\\notes\\caf\xc3\xa9.txt@1700000000\r\nfile5=D:\\a b\\c.log@-2\r\nfile7=C:\\late.txt@4102444800\r\n";
  // A name outside the ANSI code page: the file is read and written wide.
  const std::wstring path = temporaryPath(L"welo-\u043f\u0430\u043f\u043a\u0430-\u4e16\u754c.ini");
  EXPECT_TRUE(writeConfiguration(path.c_str()));
  EXPECT_EQ(fileBytes(path), expected);

  // The values are copied before the reset wipes the globals; otherwise the reading would be
  // compared with itself.
  const DocumentState written = documentState;
  RecentFileEntry writtenRecent[RECENT_FILE_SLOTS];
  std::copy(std::begin(recentFiles), std::end(recentFiles), writtenRecent);
  resetSettings();
  readConfiguration(path.c_str());
  DeleteFileW(path.c_str());
  EXPECT_EQ(documentState.defaultEncoding, written.defaultEncoding);
  // Compared with a number and not with the copy, because this test set only the default encoding;
  // the current one is set by the reader. The same goes for tabSpaces below.
  EXPECT_EQ(documentState.currentEncoding, 65001);
  EXPECT_EQ(documentState.defaultLineEnding, written.defaultLineEnding);
  EXPECT_EQ(documentState.defaultTabSpaces, written.defaultTabSpaces);
  EXPECT_EQ(documentState.tabSpaces, 4);
  EXPECT_EQ(documentState.options, written.options);
  // One side has to be a wstring: two arrays would be compared by address.
  EXPECT_EQ(std::wstring(documentState.fontFace), written.fontFace);
  EXPECT_EQ(documentState.fontSize, written.fontSize);
  EXPECT_EQ(documentState.scriptEncoding, 65001);
  EXPECT_EQ(documentState.autoRecovery, 0);
  for (int slot = 0; slot < RECENT_FILE_SLOTS; ++slot) {
    EXPECT_EQ(std::wstring(recentFiles[slot].path), writtenRecent[slot].path) << slot;
    EXPECT_EQ(recentFiles[slot].lastUsed, writtenRecent[slot].lastUsed) << slot;
  }
}

// Names outside the ANSI code page come back from the file as they went in.
TEST_F(ConfigurationTest, NamesOfAnyCharactersAreWrittenAndReadBack) {
  const wchar_t* names[] = {
      L"C:\\\u042e\u043d\u0438\u043a\u043e\u0434.txt",  // Cyrillic
      L"C:\\r\u0101ksts.txt",                               // best fit would make it a plain "a"
      L"D:\\\u041c\u043e\u0438 \u4e16\u754c\\\U0001F600.txt",   // Chinese, and a pair beyond the BMP
  };
  // The round trip stays in memory: text is made from the globals, the globals are reset, and the
  // same text is read again. Without the second reset the old values would still be there and
  // prove nothing.
  for (const wchar_t* path : names) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(path)));
    resetSettings();
    setRecentPath(recentFiles[2], path);
    recentFiles[2].lastUsed = 8;
    wcscpy(documentState.fontFace, L"\u65b0\u5b8b\u4f53");
    const std::string text = configurationText();
    EXPECT_NE(text.find("fontFace=\xe6\x96\xb0\xe5\xae\x8b\xe4\xbd\x93\r\n"), std::string::npos) << text;
    resetSettings();
    readConfigurationText(text);
    EXPECT_EQ(std::wstring(recentFiles[2].path), path);
    EXPECT_EQ(recentFiles[2].lastUsed, 8);
    EXPECT_EQ(std::wstring(documentState.fontFace), L"\u65b0\u5b8b\u4f53");
  }
}

TEST_F(ConfigurationTest, NamesTheFileCannotGiveBackAreLeftOut) {
  // Each of these would come back from the file as another name.
  const wchar_t* unwritable[] = {
      L"C:\\half \xd800 of a pair.txt",  // no UTF-8 form
      L"C:\\me@home\\a.txt",            // the reader cuts at "@"
  };
  for (const wchar_t* path : unwritable) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(path)));
    resetSettings();
    setRecentPath(recentFiles[0], path);
    // A good entry behind the bad one shows that only the bad one is left out and that the next
    // keeps its number, file2.
    setRecentPath(recentFiles[1], L"C:\\kept.txt");
    recentFiles[1].lastUsed = 5;
    const std::string text = configurationText();
    EXPECT_EQ(text.find("file1="), std::string::npos) << text;
    EXPECT_NE(text.find("file2=C:\\kept.txt@5\r\n"), std::string::npos) << text;
  }

  resetSettings();
  wcscpy(documentState.fontFace, L"Half \xdc00");
  const std::string text = configurationText();
  EXPECT_EQ(text.find("fontFace="), std::string::npos);
  // The neighbours of the missing line now follow each other directly, so no empty line or half a
  // key is left behind.
  EXPECT_NE(text.find("showStatusBar=1\r\nfontSize=12\r\n"), std::string::npos) << text;
  resetSettings();
  // A missing key leaves the default in place, so the face falls back to a usable name instead of
  // a damaged one.
  readConfigurationText(text);
  EXPECT_EQ(std::wstring(documentState.fontFace), L"Courier new");
}

// Creates the file or replaces its content. The handle shares nothing, so it must be closed before
// the code under test can open the file.
void putFile(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

// Settings that cannot be written leave the old file whole and nothing else
// in its folder, and say why.
TEST_F(ConfigurationTest, AFailedWriteKeepsTheOldFileAndTellsWhy) {
  TempFolder folder;
  const std::wstring ini = folder.file(L"welo.ini");
  const std::string old = "fontSize=30\r\n";
  // A way to make writing fail: prepare sets up the obstacle, undo removes it, and error is the
  // code the caller must find afterwards. These are std::function because the lambdas capture the
  // folder and the path, which a plain function pointer cannot hold.
  struct Case {
    const char* what;
    std::function<void()> prepare, undo;
    std::wstring path;
    DWORD error;
  } cases[] = {
      {"read-only file", [&] { SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY); },
       [&] { SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_NORMAL); }, ini, ERROR_ACCESS_DENIED},
      {"a folder of that name", [&] { CreateDirectoryW(folder.file(L"sub.ini").c_str(), nullptr); },
       [&] { RemoveDirectoryW(folder.file(L"sub.ini").c_str()); }, folder.file(L"sub.ini"), ERROR_ACCESS_DENIED},
      {"missing folder", [] {}, [] {}, folder.file(L"gone\\welo.ini"), ERROR_PATH_NOT_FOUND},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    putFile(ini, old);
    c.prepare();
    // Clears any code left by the preparation, so that the one checked below comes from the write.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(writeConfiguration(c.path.c_str()));
    // Read before undo runs, since its system calls may change the last error.
    EXPECT_EQ(GetLastError(), c.error);
    // Must come before the checks and the next round: the folder "sub.ini" would show up among the
    // names, and a file still read-only could not be replaced by putFile.
    c.undo();
    EXPECT_EQ(fileBytes(ini), old);
    // Only the settings file may remain; a temporary file left by the failed write would be listed
    // here too.
    EXPECT_EQ(folder.names(), std::vector<std::wstring>{L"welo.ini"});
  }

  // Held open by another program that shares nothing: the old file stays.
  HANDLE held = CreateFileW(ini.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_FALSE(writeConfiguration(ini.c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
  // The handle shares nothing, so the file cannot be read back until it is closed.
  CloseHandle(held);
  EXPECT_EQ(fileBytes(ini), old);
  EXPECT_EQ(folder.names(), std::vector<std::wstring>{L"welo.ini"});

  // With the obstacles gone the same call succeeds, so the failures above were due to them. The
  // font size 30 disappears because the old file was never read into the settings.
  EXPECT_TRUE(writeConfiguration(ini.c_str()));
  EXPECT_EQ(fileBytes(ini), DEFAULT_FILE);
}

TEST_F(ConfigurationTest, AtExitAFailedWriteIsToldOnce) {
  ensureDocumentWindow();
  TempFolder folder;
  const std::wstring ini = folder.file(L"welo.ini");
  putFile(ini, "fontSize=30\r\n");
  SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY);
  // The texts of all boxes shown during the call are collected, so comparing with a list of one
  // checks both the wording and that there was no second box.
  std::vector<std::wstring> texts = answerEveryBox([&] { saveConfigurationAtExit(ini.c_str()); });
  EXPECT_EQ(texts, std::vector<std::wstring>{L"Unable to save the settings to " + ini + L": " +
                                             systemErrorText(ERROR_ACCESS_DENIED)});
  SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(fileBytes(ini), "fontSize=30\r\n");

  // The file is writable again: a successful save must show no box at all.
  texts = answerEveryBox([&] { saveConfigurationAtExit(ini.c_str()); });
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(fileBytes(ini), DEFAULT_FILE);
}

// "none" takes the place of a missing result, so that an empty string, which converts to an empty
// result, is told apart from a refusal.
TEST(ExactUtf8Bytes, KeepsWhatConvertsBackExactly) {
  EXPECT_EQ(exactUtf8Bytes(L"").value_or("none"), "");
  EXPECT_EQ(exactUtf8Bytes(L"ascii").value_or("none"), "ascii");
  EXPECT_EQ(exactUtf8Bytes(L"caf\u00e9 \u20ac").value_or("none"), "caf\xc3\xa9 \xe2\x82\xac");
  EXPECT_EQ(exactUtf8Bytes(L"\U0001F600").value_or("none"), "\xf0\x9f\x98\x80");
  EXPECT_FALSE(exactUtf8Bytes(L"a\xd800").has_value());
  // The literal is in two parts because "b" is a hexadecimal digit and would otherwise join the
  // escape. Half a pair is refused at the start as well as at the end.
  EXPECT_FALSE(exactUtf8Bytes(L"\xdc00" L"b").has_value());
}

}  // namespace
