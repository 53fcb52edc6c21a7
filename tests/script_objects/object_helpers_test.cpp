// Objects of the editor's kinds are known by their metatable and their
// block: a userdata of another size that a script gave one of the metatables
// (debug.setmetatable) is refused like any other wrong argument.
#include <gtest/gtest.h>

#include <string>

#include "objects_fixture.h"
#include "support/editor_fixture.h"

namespace {

using ObjectHelpers = ObjectsTest;

TEST_F(ObjectHelpers, AForeignBlockWithAKindsMetatableIsRefused) {
  ASSERT_EQ(runLua("function disguised(kind) local u = newproxy(false) debug.setmetatable(u, _G[kind]) return u end"),
            std::nullopt);
  const struct {
    const char* kind;
    const char* use;
  } cases[] = {
      {"edithandle", "return u.text"},
      {"edithandle", "u.text = 'x'"},
      {"edithandle", "return window.edit.append(u, 'x')"},
      {"edithandle", "return window.edit.focus(u)"},
      {"choicehandle", "return u.selectedIndex"},
      {"menuhandle", "return u.text"},
      {"menuhandle", "return #u"},
      {"menuhandle", "return window.menubar:remove(u)"},
      {"DIR*", "return u:next()"},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> error =
        runLua(std::string("local u = disguised('") + c.kind + "')\n" + c.use);
    ASSERT_TRUE(error) << c.kind << ": " << c.use;
    EXPECT_NE(error->find(std::string(c.kind) + " expected"), std::string::npos) << c.use << ": " << *error;
  }
  EXPECT_EQ(editText(), L"");
  EXPECT_EQ(luaValue("#window.menubar"), "4");
}

}  // namespace
