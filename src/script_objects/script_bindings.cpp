#include "script_objects/script_bindings.h"

#include "script_objects/choice_handle.h"
#include "script_objects/directory_functions.h"
#include "script_objects/edit_handle.h"
#include "script_objects/global_functions.h"
#include "script_objects/menu_objects.h"
#include "script_objects/output_window.h"
#include "script_objects/regex_functions.h"
#include "script_objects/window_object.h"

namespace {

// Every global and object kind, in registration order. The window object
// comes after the edit and menu kinds: its edit and menubar fields take
// their metatables at creation.
void registerScriptNames(lua_State* L) {
  registerGlobalFunctions(L);
  // string.preg_find, string.preg_replace: the script regular expressions.
  registerRegexFunctions(L);
  registerEditHandle(L);
  registerMenuHandles(L);
  registerChoiceHandle(L);
  registerWindowObject(L);
  // DIR*, io.opendir, io.files, isfile, isdir: directory iteration.
  registerDirectoryFunctions(L);
}

void showScriptError(const wchar_t* text) { openScriptErrorWindow(text); }

}  // namespace

const ScriptBindings scriptBindings = {registerScriptNames, showScriptError};
