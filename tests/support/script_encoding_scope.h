// The script encoding (the scriptEncoding setting) for the length of a scope.
#pragma once
#include "app/editor_state.h"

class ScriptEncodingScope {
 public:
  explicit ScriptEncodingScope(int value) : saved_(editor.scriptEncoding) { editor.scriptEncoding = value; }
  ~ScriptEncodingScope() { editor.scriptEncoding = saved_; }
  ScriptEncodingScope(const ScriptEncodingScope&) = delete;
  ScriptEncodingScope& operator=(const ScriptEncodingScope&) = delete;

 private:
  int saved_;
};
