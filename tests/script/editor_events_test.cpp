// The editor events: what handlers receive and how their results are read.
#include "script/editor_events.h"

#include <windows.h>

#include "app/editor_state.h"
#include "app/status_line.h"
#include "document/text_conversion.h"
#include "editing/edit_control.h"
#include "editing/modifier_keys.h"
#include "lauxlib.h"
#include "script/handler_calls.h"
#include "script/script_host.h"
#include "script/script_lock.h"
#include "script_fixture.h"
#include "script_objects/control_handlers.h"
#include "support/dialog_answerer.h"
#include "support/editor_fixture.h"

namespace {

// The tests give an event a Lua handler, raise the event and check the outcome handed back to C++
// or the Lua globals the handler filled in. Document events find their handler in a field of the
// Lua window table, while the close and choice events of script windows find theirs through a
// window property, set here for one scope at a time. Tables pair a handler's body with the outcome
// expected of it, and each round sets its handler before raising. The events differ in which
// returned value counts and in what a missing one means, so their tables can't be swapped.
struct FilterCase {
  const char* body;
  FilterOutcome::Kind kind;
  const wchar_t* text;
};

// Only false cancels. A number replaces the text with its digits, and an empty string is a real
// replacement, unlike nil or no value, which keep the text. The last value decides: false followed
// by 'last counts' replaces, and 'first' followed by true keeps. A handler that fails keeps the
// text too.
const FilterCase FILTER_CASES[] = {
    {"return false", FilterOutcome::CANCEL, L""},
    {"return true", FilterOutcome::KEEP, L""},
    {"return nil", FilterOutcome::KEEP, L""},
    {"", FilterOutcome::KEEP, L""},
    {"return {}", FilterOutcome::KEEP, L""},
    {"return print", FilterOutcome::KEEP, L""},
    {"return 42", FilterOutcome::REPLACE, L"42"},
    {"return 'new text'", FilterOutcome::REPLACE, L"new text"},
    {"return false, 'last counts'", FilterOutcome::REPLACE, L"last counts"},
    {"return 'first', true", FilterOutcome::KEEP, L""},
    {"return ''", FilterOutcome::REPLACE, L""},
    {"error('filter failed')", FilterOutcome::KEEP, L""},
};

// A handler kept the way script windows keep theirs: a record whose address
// is the anchor key, named by a window property of the control.
struct WindowHandler {
  HWND control;
  const wchar_t* property;
  // This address is both the anchor key and the property's value, so the object has to stay where
  // it was built; a copy would still carry the key of the first one.
  HandlerRef record;

  // The property is set last, so the control names the record only once it holds its function.
  WindowHandler(HWND window, const wchar_t* name, const std::string& body)
      : control(window), property(name) {
    record.anchorKey = &record;
    ScriptLockHold hold;
    lua_State* L = scriptHost.state;
    // The arguments go into a global before the body runs, because a Lua return has to end its
    // block and the body may also fail. Tests can then read them whatever the body does.
    const std::string code = "return function(...) handlerArguments = {...} " + body + " end";
    luaL_loadstring(L, code.c_str());
    // Running the loaded chunk only yields the inner function, left on top of the stack for
    // assignHandler; the body itself waits for the event.
    lua_call(L, 0, 1);
    assignHandler(L, record, -1);
    lua_settop(L, 0);
    SetPropW(control, property, &record);
  }
  // Undone in reverse: the control stops naming the record first, then nil takes the function's
  // place while the record, whose address is the key, still exists.
  ~WindowHandler() {
    RemovePropW(control, property);
    ScriptLockHold hold;
    lua_pushnil(scriptHost.state);
    assignHandler(scriptHost.state, record, -1);
    lua_settop(scriptHost.state, 0);
  }
};

}  // namespace

using EditorEventsTest = ScriptTest;

TEST_F(EditorEventsTest, FilterEventsReadTheLastValueReturned) {
  using Raiser = FilterOutcome (*)(const wchar_t*, const wchar_t*);
  // Both raise functions share one signature, so the same twelve bodies run against each event.
  const struct {
    const char* event;
    Raiser raise;
  } events[] = {{"onBeforeOpen", raiseBeforeOpen}, {"onBeforeSave", raiseBeforeSave}};
  for (const auto& event : events) {
    for (const FilterCase& test : FILTER_CASES) {
      ASSERT_EQ(
          runLua(std::string("window.") + event.event + " = function() " + test.body + " end"),
          std::nullopt);
      FilterOutcome outcome;
      const std::string output =
          outputOf([&] { outcome = event.raise(L"C:\\docs\\a.txt", L"old text"); });
      EXPECT_EQ(outcome.kind, test.kind) << event.event << ": " << test.body;
      EXPECT_EQ(outcome.text, test.text) << event.event << ": " << test.body;
      // The first letter tells the failing body apart: "error(...)" begins with 'e', the others
      // with 'r', and the empty body gives the terminating zero.
      EXPECT_EQ(countOf(output, "Lua error : "), test.body[0] == 'e' ? 1 : 0) << test.body;
    }
  }
}

// Only CANCEL returns false, and only REPLACE touches the text. REPLACE with an empty text clears
// "old" rather than leaving it.
TEST_F(EditorEventsTest, FilterOutcomeAppliesToTheText) {
  const struct {
    FilterOutcome outcome;
    bool goOn;
    const wchar_t* text;
  } cases[] = {
      {{FilterOutcome::KEEP, L""}, true, L"old"},
      {{FilterOutcome::CANCEL, L""}, false, L"old"},
      {{FilterOutcome::REPLACE, L"new"}, true, L"new"},
      {{FilterOutcome::REPLACE, L""}, true, L""},
  };
  for (const auto& test : cases) {
    // Made afresh each round, since the outcome is applied to the string in place.
    std::wstring text = L"old";
    EXPECT_EQ(applyFilterOutcome(test.outcome, text), test.goOn) << test.outcome.kind;
    EXPECT_EQ(text, test.text) << test.outcome.kind;
  }
}

TEST_F(EditorEventsTest, FilterHandlerSeesNameAndTextOnlyDuringTheCall) {
  ASSERT_EQ(runLua("window.onBeforeSave = function(name)\n"
                   "  seenName, seenText = name, window.contextString\n"
                   "end\n"
                   "window.onBeforeOpen = window.onBeforeSave"),
            std::nullopt);
  EXPECT_EQ(luaValue("window.contextString"), "nil");
  raiseBeforeSave(L"C:\\docs\\caf\u00e9.txt", L"line one\r\nline two");
  EXPECT_EQ(luaValue("seenName"), "C:\\docs\\caf\xe9.txt");
  EXPECT_EQ(luaValue("seenText"), "line one\r\nline two");
  EXPECT_EQ(luaValue("window.contextString"), "nil");

  // Both globals still hold the values from the save, so finding nil in them shows that the
  // handler ran again.
  raiseBeforeOpen(nullptr, L"");
  EXPECT_EQ(luaValue("seenName"), "nil");  // an unnamed document and an empty text
  EXPECT_EQ(luaValue("seenText"), "nil");
}

TEST_F(EditorEventsTest, UnsetEventsGiveTheirDefaults) {
  EXPECT_EQ(raiseBeforeOpen(L"a", L"b").kind, FilterOutcome::KEEP);
  EXPECT_EQ(raiseBeforeSave(L"a", L"b").kind, FilterOutcome::KEEP);
  EXPECT_EQ(raiseEnter(L"abc", 3, 0).kind, EnterOutcome::NOTHING);
  HWND control = editor.statusLine;
  EXPECT_TRUE(raiseWindowClose(control, ScriptWindowKind::OUTPUT));
  // With no handler the answer is true, whereas a handler that returns nothing gives false.
  EXPECT_TRUE(raiseChoiceAction(control, 0, L"item"));
}

TEST_F(EditorEventsTest, EnterOutcomeFollowsTheReturnedValue) {
  // The last value decides here as well. A number, or a string that reads as one, gives levels:
  // '3' indents by 3, and 0 is still INDENT. 100 is accepted, while -101, 1e300 and the NaN from
  // 0/0 give NOTHING. Other strings are inserted, but an empty one does nothing, unlike in the
  // filter events.
  const struct {
    const char* body;
    EnterOutcome::Kind kind;
    int levels;
    const wchar_t* text;
  } cases[] = {
      {"return 2", EnterOutcome::INDENT, 2, L""},
      {"return -1", EnterOutcome::INDENT, -1, L""},
      {"return '3'", EnterOutcome::INDENT, 3, L""},
      {"return 0", EnterOutcome::INDENT, 0, L""},
      {"return 100", EnterOutcome::INDENT, 100, L""},
      {"return -101", EnterOutcome::NOTHING, 0, L""},
      {"return 1e300", EnterOutcome::NOTHING, 0, L""},
      {"return 0/0", EnterOutcome::NOTHING, 0, L""},
      {"return '-- note'", EnterOutcome::INSERT, 0, L"-- note"},
      {"return 'x', 1", EnterOutcome::INDENT, 1, L""},
      {"return 1, 'x'", EnterOutcome::INSERT, 0, L"x"},
      {"return ''", EnterOutcome::NOTHING, 0, L""},
      {"return true", EnterOutcome::NOTHING, 0, L""},
      {"return {}", EnterOutcome::NOTHING, 0, L""},
      {"", EnterOutcome::NOTHING, 0, L""},
      {"error('enter failed')", EnterOutcome::NOTHING, 0, L""},
  };
  for (const auto& test : cases) {
    ASSERT_EQ(runLua(std::string("window.onEnter = function() ") + test.body + " end"),
              std::nullopt);
    EnterOutcome outcome;
    // The length is passed apart from the text: "  if x then" has 11 units. The line index 4
    // counts from zero.
    const std::string output = outputOf([&] { outcome = raiseEnter(L"  if x then", 11, 4); });
    EXPECT_EQ(outcome.kind, test.kind) << test.body;
    EXPECT_EQ(outcome.levels, test.levels) << test.body;
    EXPECT_EQ(outcome.text, test.text) << test.body;
    EXPECT_EQ(countOf(output, "Lua error : "), test.body[0] == 'e' ? 1 : 0) << test.body;
  }
}

TEST_F(EditorEventsTest, EnterHandlerReceivesTheWholeLineAndItsNumber) {
  ASSERT_EQ(
      runLua("window.onEnter = function(line, number) seenLine, seenNumber = line, number end"),
      std::nullopt);
  const wchar_t line[] = L"  local x\r\nnext line";
  raiseEnter(line, 9, 4);  // only the line's own units, no terminator
  EXPECT_EQ(luaValue("seenLine"), "  local x");
  // Scripts count lines from one, so index 4 arrives as 5.
  EXPECT_EQ(luaValue("seenNumber"), "5");

  // A length of 0 gives an empty string, not nil, whatever the pointer leads to.
  raiseEnter(L"ignored", 0, 0);
  EXPECT_EQ(luaValue("seenLine == ''"), "true");
  EXPECT_EQ(luaValue("seenNumber"), "1");

  // Characters the ANSI code page lacks arrive as its replacement, and the
  // line arrives whole after them.
  const wchar_t foreign[] = L"a\u03b1\u4e2d\u00e9z";
  // Converted by the running system's own code page, so the test doesn't depend on which
  // replacement that page uses.
  const std::string expected = fromWide(foreign, 5, CP_ACP).value();
  raiseEnter(foreign, 5, 0);
  EXPECT_EQ(luaValue("seenLine"), expected);
  EXPECT_EQ(luaValue("#seenLine"), std::to_string(expected.size()));
  EXPECT_EQ(luaValue("seenLine:sub(-1)"), "z");
}

TEST_F(EditorEventsTest, UpDownReleaseInTheEditorGivesKeyAndModifiers) {
  // The values are: Up rather than Down, Shift, Ctrl, Alt. select(n, ...) returns everything from
  // n on, and tostring keeps the first of these and makes the booleans fit for table.concat.
  ASSERT_EQ(
      runLua("window.onUpDown = function(...) seen = table.concat({tostring(select(1, ...)),"
             " tostring(select(2, ...)), tostring(select(3, ...)), tostring(select(4, ...))}, ',')"
             " end"),
      std::nullopt);
  const struct {
    int modifiers;
    WPARAM key;
    const char* expected;
  } cases[] = {
      {MODIFIER_CTRL, VK_DOWN, "false,false,true,false"},
      {MODIFIER_SHIFT, VK_UP, "true,true,false,false"},
      {0, VK_UP, "true,false,false,false"},
      {0, VK_DOWN, "false,false,false,false"},
  };
  for (const auto& test : cases) {
    // Cleared so that a key which raises nothing can't pass on the value left by the one before.
    ASSERT_EQ(runLua("seen = nil"), std::nullopt);
    pressKey(editControl, test.key, test.modifiers);
    EXPECT_EQ(luaValue("seen"), test.expected) << test.expected;
  }
  ASSERT_EQ(runLua("seen = nil"), std::nullopt);
  pressKey(editControl, VK_LEFT);
  EXPECT_EQ(luaValue("seen"), "nil");
  // With Alt held the arrows arrive as system keys, so only a raise shows the Alt bit.
  raiseUpDown(MODIFIER_ALT | MODIFIER_SHIFT);
  EXPECT_EQ(luaValue("seen"), "false,true,false,true");
}

TEST_F(EditorEventsTest, ClosingTheWindowRaisesBeforeCloseWithTheFileName) {
  // Counting with select tells a nil argument from none at all: an untitled document still passes
  // one argument.
  ASSERT_EQ(runLua("closes = 0\n"
                   "window.onBeforeClose = function(...)\n"
                   "  closes = closes + 1; closeCount, closeName = select('#', ...), (...)\n"
                   "end"),
            std::nullopt);
  SendMessageW(editor.mainWindow, WM_CLOSE, 0, 0);
  EXPECT_TRUE(takeQuitMessage());
  EXPECT_EQ(luaValue("closes"), "1");
  EXPECT_EQ(luaValue("closeCount"), "1");
  EXPECT_EQ(luaValue("closeName"), "nil");  // untitled

  setDocumentPath(L"C:\\docs\\named.txt");
  SendMessageW(editor.mainWindow, WM_CLOSE, 0, 0);
  EXPECT_TRUE(takeQuitMessage());
  EXPECT_EQ(luaValue("closeName"), "C:\\docs\\named.txt");

  // Cancelling the save question cancels the close: no event.
  setModified(editControl, true);
  {
    // Set up before the message is sent, because SendMessageW returns only after the question has
    // been answered.
    DialogAnswerer answer(pressButton(IDCANCEL));
    SendMessageW(editor.mainWindow, WM_CLOSE, 0, 0);
    EXPECT_TRUE(answer.finish());
  }
  EXPECT_FALSE(takeQuitMessage());
  // Two closes went through before this one, so the count stays at 2.
  EXPECT_EQ(luaValue("closes"), "2");
}

TEST_F(EditorEventsTest, FileEventsPassTheNameAndShareOneFunction) {
  // tostring makes a nil name show up as an entry; storing nil itself would leave no trace in the
  // list.
  ASSERT_EQ(runLua("names = {}\n"
                   "local f = function(name) names[#names + 1] = tostring(name) end\n"
                   "window.onAfterOpen = f; window.onAfterSave = f"),
            std::nullopt);
  raiseAfterOpen(L"C:\\a.txt");
  raiseAfterSave(L"C:\\b.txt");
  EXPECT_EQ(luaValue("table.concat(names, ',')"), "C:\\a.txt,C:\\b.txt");
  // Clearing one field must leave the function in the other: c.txt is missing from the list below
  // and d.txt is there.
  ASSERT_EQ(runLua("window.onAfterOpen = nil"), std::nullopt);
  raiseAfterOpen(L"C:\\c.txt");
  raiseAfterSave(L"C:\\d.txt");
  EXPECT_EQ(luaValue("table.concat(names, ',')"), "C:\\a.txt,C:\\b.txt,C:\\d.txt");
}

TEST_F(EditorEventsTest, AfterNewGetsNoArguments) {
  ASSERT_EQ(runLua("window.onAfterNew = function(...) newArguments = select('#', ...) end"),
            std::nullopt);
  raiseAfterNew();
  EXPECT_EQ(luaValue("newArguments"), "0");
}

// Here the first result counts, so false followed by true keeps the window open. Only false does
// that: 0, nil, nothing and a failing handler let it close.
TEST_F(EditorEventsTest, WindowCloseReadsTheFirstResult) {
  const struct {
    const char* body;
    bool close;
  } cases[] = {
      {"return false", false},
      {"return true", true},
      {"", true},
      {"return nil", true},
      {"return 0", true},
      {"return false, true", false},
      {"error('close failed')", true},
  };
  HWND control = editor.statusLine;
  for (const auto& test : cases) {
    // Lives for one round, so the property is gone before the next handler takes the same name.
    WindowHandler handler(control, L"onClose", test.body);
    EXPECT_EQ(raiseWindowClose(control, ScriptWindowKind::OUTPUT), test.close) << test.body;
  }
  WindowHandler handler(control, L"onClose", "");
  // The kind passed in decides the type of object the handler gets, even though the control is the
  // status line.
  raiseWindowClose(control, ScriptWindowKind::CHOICE);
  EXPECT_EQ(luaValue("type(handlerArguments[1])"), "choicehandle");
  EXPECT_EQ(luaValue("objectHandle(handlerArguments[1]) == handleOf('status')"), "true");
}

// A false followed by true counts as true, unlike in the close event, and 1 is not enough. A
// failing handler gives false.
TEST_F(EditorEventsTest, ChoiceActionIsTrueOnlyForTheBooleanTrue) {
  const struct {
    const char* body;
    bool toEditor;
  } cases[] = {
      {"return true", true}, {"return false", false},      {"", false},
      {"return 1", false},   {"return false, true", true}, {"error('action failed')", false},
  };
  HWND control = editor.statusLine;
  for (const auto& test : cases) {
    WindowHandler handler(control, L"onAction", test.body);
    EXPECT_EQ(raiseChoiceAction(control, 2, L"third"), test.toEditor) << test.body;
  }
  WindowHandler handler(control, L"onAction", "");
  raiseChoiceAction(control, 2, L"third");
  EXPECT_EQ(luaValue("handlerArguments[1]"), "third");
  // Index 2 counts from zero and reaches the script as 3.
  EXPECT_EQ(luaValue("handlerArguments[2]"), "3");
}
