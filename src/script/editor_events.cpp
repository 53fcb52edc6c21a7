#include "script/editor_events.h"

#include <cmath>
#include <expected>
#include <optional>

#include "editing/edit_control.h"
#include "lauxlib.h"
#include "script/handler_calls.h"
#include "script/raise_handler.h"
#include "script/script_error_report.h"
#include "script/script_host.h"
#include "script/script_lock.h"
#include "script/script_text.h"
#include "script/unseen_merge.h"

namespace {

const HandlerRef* eventSlot(ScriptEvent event) { return &scriptHost.events[event]; }

void raiseFileEvent(ScriptEvent event, const wchar_t* path) {
  if (!scriptHost.events[event].isSet()) return;
  raiseHandler([event] { return eventSlot(event); }, LUA_MULTRET,
               [path](lua_State* L) {
                 pushScriptText(L, path);
                 return 1;
               },
               [](lua_State*, int) {});
}

// The last value returned decides: a boolean keeps (true) or cancels
// (false), a string or number replaces the text, anything else keeps it.
FilterOutcome readFilterOutcome(lua_State* L, int results) {
  FilterOutcome outcome;
  if (results == 0) return outcome;
  if (lua_isboolean(L, -1)) {
    if (!lua_toboolean(L, -1)) outcome.kind = FilterOutcome::CANCEL;
  } else if (lua_isstring(L, -1)) {
    // The new text keeps the characters of the old one that no script sees.
    std::expected<std::wstring, std::string> merged =
        mergeOverUnseen(scriptHost.contextText ? scriptHost.contextText : L"", *valueText(L, -1));
    if (!merged) {
      reportScriptError(merged.error().c_str());
      return outcome;
    }
    // An empty string empties the text rather than cancelling.
    outcome.kind = FilterOutcome::REPLACE;
    outcome.text = std::move(*merged);
  }
  return outcome;
}

// The context of a filter event for the length of its raise; a nested raise
// gives the outer one back.
class FilterContext {
 public:
  explicit FilterContext(const wchar_t* text) : text_(scriptHost.contextText) { scriptHost.contextText = text; }
  ~FilterContext() { scriptHost.contextText = text_; }
  FilterContext(const FilterContext&) = delete;
  FilterContext& operator=(const FilterContext&) = delete;

 private:
  const wchar_t* text_;
};

FilterOutcome raiseFilterEvent(ScriptEvent event, const wchar_t* path, const wchar_t* text) {
  FilterOutcome outcome;
  if (!scriptHost.events[event].isSet()) return outcome;
  ScriptLockHold hold;  // the context text is set only while the lock is held
  const FilterContext context(text);
  raiseHandler([event] { return eventSlot(event); }, LUA_MULTRET,
               [path](lua_State* L) {
                 pushScriptText(L, path);
                 return 1;
               },
               [&outcome](lua_State* L, int results) { outcome = readFilterOutcome(L, results); });
  return outcome;
}

constexpr int MAX_INDENT_CHANGE = 100;

// A number (or numeric string) is an indentation change; numbers beyond
// 100 levels either way mean nothing and are ignored. Another string is
// text to insert, unless empty.
EnterOutcome readEnterOutcome(lua_State* L, int results) {
  EnterOutcome outcome;
  if (results == 0) return outcome;
  if (lua_isnumber(L, -1)) {
    const lua_Number levels = lua_tonumber(L, -1);
    if (std::isfinite(levels) && std::fabs(levels) <= MAX_INDENT_CHANGE) {
      outcome.kind = EnterOutcome::INDENT;
      outcome.levels = static_cast<int>(lua_tointeger(L, -1));
    }
  } else if (lua_isstring(L, -1)) {
    outcome.text = *valueText(L, -1);
    if (!outcome.text.empty()) outcome.kind = EnterOutcome::INSERT;
  }
  return outcome;
}

}  // namespace

void raiseAfterNew() {
  if (!scriptHost.events[EVENT_AFTER_NEW].isSet()) return;
  raiseHandler([] { return eventSlot(EVENT_AFTER_NEW); }, LUA_MULTRET, [](lua_State*) { return 0; },
               [](lua_State*, int) {});
}

void raiseAfterOpen(const wchar_t* path) { raiseFileEvent(EVENT_AFTER_OPEN, path); }
void raiseAfterSave(const wchar_t* path) { raiseFileEvent(EVENT_AFTER_SAVE, path); }
void raiseBeforeClose(const wchar_t* path) { raiseFileEvent(EVENT_BEFORE_CLOSE, path); }

FilterOutcome raiseBeforeOpen(const wchar_t* path, const wchar_t* text) {
  return raiseFilterEvent(EVENT_BEFORE_OPEN, path, text);
}

FilterOutcome raiseBeforeSave(const wchar_t* path, const wchar_t* text) {
  return raiseFilterEvent(EVENT_BEFORE_SAVE, path, text);
}

EnterOutcome raiseEnter(const wchar_t* line, int length, int lineIndex) {
  EnterOutcome outcome;
  if (!scriptHost.events[EVENT_ENTER].isSet()) return outcome;
  raiseHandler([] { return eventSlot(EVENT_ENTER); }, LUA_MULTRET,
               [line, length, lineIndex](lua_State* L) {
                 // An empty line is the empty string, not nil.
                 pushScriptBytes(L, scriptBytes(line, length > 0 ? length : 0).value_or(std::string()));
                 lua_pushinteger(L, lineIndex + 1);
                 return 2;
               },
               [&outcome](lua_State* L, int results) { outcome = readEnterOutcome(L, results); });
  return outcome;
}

void raiseUpDown(int modifierBits) {
  if (!scriptHost.events[EVENT_UP_DOWN].isSet()) return;
  raiseHandler([] { return eventSlot(EVENT_UP_DOWN); }, LUA_MULTRET,
               [modifierBits](lua_State* L) {
                 for (int bit : {32, 1, 2, 4}) lua_pushboolean(L, (modifierBits & bit) != 0);
                 return 4;
               },
               [](lua_State*, int) {});
}

void installEditorEvents() {
  documentEvents.afterNew = raiseAfterNew;
  documentEvents.afterOpen = raiseAfterOpen;
  documentEvents.afterSave = raiseAfterSave;
  documentEvents.beforeClose = raiseBeforeClose;
  documentEvents.beforeOpen = raiseBeforeOpen;
  documentEvents.beforeSave = raiseBeforeSave;
  editingEvents.enter = raiseEnter;
  editingEvents.upDown = raiseUpDown;
}
