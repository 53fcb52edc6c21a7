/*
 * Tests the folder functions offered to scripts: io.opendir and io.files, the DIR* object behind
 * both, and isfile and isdir. Lua snippets run through inHost, which returns their results, or the
 * error, as one line of text to compare. The suite makes one small folder that the tests only
 * read, so the five names in it, "." and ".." included, can be counted on in every test.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "script_objects/lua_snippets.h"

namespace {

using snippets::inHost;

// A folder with two files and a subfolder, made once for the suite.
class DirectoryFunctions : public ::testing::Test {
 protected:
  // A folder left from an earlier run is simply used again, as CreateDirectoryA then fails without
  // harm and CREATE_ALWAYS empties the files.
  static void SetUpTestSuite() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    folder = std::string(temp) + "welo-directory-test";
    CreateDirectoryA(folder.c_str(), nullptr);
    CreateDirectoryA((folder + "\\sub").c_str(), nullptr);
    for (const char* name : {"\\a.txt", "\\b.txt"}) {
      HANDLE file = CreateFileA((folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
      // The file was opened without sharing, so while this handle stayed open it could not be
      // deleted at the end.
      CloseHandle(file);
    }
  }
  // RemoveDirectoryA takes only empty folders, so the contents go first.
  static void TearDownTestSuite() {
    DeleteFileA((folder + "\\a.txt").c_str());
    DeleteFileA((folder + "\\b.txt").c_str());
    RemoveDirectoryA((folder + "\\sub").c_str());
    RemoveDirectoryA(folder.c_str());
  }
  // Lua source defining `folder` (and `file` inside it) before code.
  static std::string withFolder(const std::string& code) {
    // Long brackets keep the backslashes of the path as they are. Everything stays on one line so
    // that errors in a one-line snippet are still reported at "snippet:1:".
    return "local folder = [[" + folder + "]] local file = folder .. [[\\a.txt]] " + code;
  }
  static std::string inFolder(const std::string& code) { return inHost(withFolder(code)); }
  static std::string folder;
};

std::string DirectoryFunctions::folder;

// The names are sorted because the order of a listing is up to the file system. Passing "..." on
// lets sorted() call io.files with no argument at all.
constexpr char SORTED_LISTING[] = R"(
  local function sorted(...)
    local names = {}
    for name in io.files(...) do names[#names + 1] = name end
    table.sort(names)
    return table.concat(names, " ")
  end
)";

TEST_F(DirectoryFunctions, FilesListsEveryNameTheFolderHolds) {
  EXPECT_EQ(inHost(withFolder(SORTED_LISTING + std::string("return sorted(folder)"))),
            R"(". .. a.txt b.txt sub")");
}

TEST_F(DirectoryFunctions, WithoutAPathTheCurrentFolderIsListed) {
  char saved[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, saved);
  ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
  EXPECT_EQ(inHost(SORTED_LISTING + std::string("return sorted(), sorted('.')")),
            R"(". .. a.txt b.txt sub", ". .. a.txt b.txt sub")");
  // The current folder belongs to the whole process, and Windows does not remove a folder that is
  // current, so the old one has to be set again before the suite is torn down.
  SetCurrentDirectoryA(saved);
}

// Failure gives no values rather than an error. A for loop over such a path therefore gets nil as
// its iterator and fails with Lua's own message.
TEST_F(DirectoryFunctions, PathsThatNameNoFolderGiveNothing) {
  snippets::expectShown(inFolder, {
      {"return select('#', io.opendir(file))", "0"},
      {"return select('#', io.opendir(folder .. [[\\missing]]))", "0"},
      {"return select('#', io.opendir(''))", "0"},
      {"return select('#', io.files(file))", "0"},
      {"for name in io.files(file) do end", "error: snippet:1: attempt to call a nil value"},
  });
}

// Closing twice is no error, but next and rewind on a closed listing raise one.
TEST_F(DirectoryFunctions, AnExhaustedListingIsClosed) {
  EXPECT_EQ(inHost(withFolder(R"(
    local d = io.opendir(folder)
    local count = 0
    while d:next() do count = count + 1 end
    d:close()
    d:close()
    local nextOk, nextError = pcall(d.next, d)
    local rewindOk, rewindError = pcall(d.rewind, d)
    return count, nextOk, nextError, rewindOk, rewindError)")),
            R"(5, false, "Directory is closed", false, "Directory is closed")");
}

TEST_F(DirectoryFunctions, AClosedListingRefusesToGoOn) {
  EXPECT_EQ(inHost(withFolder(R"(
    local d = io.opendir(folder)
    d:next()
    d:close()
    return pcall(d.next, d))")),
            R"(false, "Directory is closed")");
}

TEST_F(DirectoryFunctions, RewindStartsTheListingAgain) {
  EXPECT_EQ(inHost(withFolder(R"(
    local d = io.opendir(folder)
    local first = d:next()
    local second = d:next()
    d:rewind()
    local again = d:next()
    d:close()
    return first ~= second, again == first)")),
            "true, true");
}

// A for loop passes the previous name to the iterator as a second argument, so next has to
// tolerate arguments it does not use.
TEST_F(DirectoryFunctions, NextIgnoresExtraArgumentsAndReturnsOneName) {
  EXPECT_EQ(inHost(withFolder(R"(
    local d = io.opendir(folder)
    local n = select('#', d:next("ignored", 5))
    d:close()
    return n)")),
            "1");
}

// io.files returns what a generic for expects: the iterator, which is the next method itself, and
// the DIR* object as state, with no start value. As __gc is the same function as close, a listing
// dropped unfinished is closed when it is collected.
TEST_F(DirectoryFunctions, ObjectsCarryTheDirMetatable) {
  EXPECT_EQ(inHost(withFolder(R"(
    local d = io.opendir(folder)
    local f, state, control = io.files(folder)
    local result = {type(d), getmetatable(d) == _G["DIR*"], f == _G["DIR*"].next,
                    type(state), control == nil, _G["DIR*"].close == _G["DIR*"].__gc}
    d:close()
    state:close()
    return unpack(result))")),
            R"("DIR*", true, true, "DIR*", true, true)");
}

TEST_F(DirectoryFunctions, IsfileAndIsdirTellWhatAPathNames) {
  snippets::expectShown(inFolder, {
      {"return isfile(file), isdir(file)", "true, false"},
      {"return isfile(folder), isdir(folder)", "false, true"},
      {"return isfile(folder .. [[\\none]]), isdir(folder .. [[\\none]])", "false, false"},
      {"return isfile(''), isdir('')", "false, false"},
      {"return isfile()", "error: snippet:1: bad argument #1 to 'isfile' (string expected, got no value)"},
      {"return isdir({})", "error: snippet:1: bad argument #1 to 'isdir' (string expected, got table)"},
  });
}

TEST_F(DirectoryFunctions, AForeignObjectIsAnArgumentError) {
  // The menu bar is a userdata of another type, which next has to turn down before using it as a
  // listing. The expected text contains the two characters that end a plain raw string, hence the
  // ~ in its delimiters.
  EXPECT_EQ(inHost(R"(return pcall(_G["DIR*"].next, window.menubar))"),
            R"~(false, "bad argument #1 to '?' (DIR* expected, got userdata)")~");
}

}  // namespace
