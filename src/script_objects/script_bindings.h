// Everything scripts see of the editor, handed to the script host at start:
// startScriptHost(scriptBindings).
#pragma once
#include "script/script_host.h"

extern const ScriptBindings scriptBindings;
