// The script encoding (the scriptEncoding setting) for the length of a scope.
#pragma once
#include "document/document_state.h"

class ScriptEncodingScope {
 public:
  explicit ScriptEncodingScope(int value) : saved_(documentState.scriptEncoding) { documentState.scriptEncoding = value; }
  ~ScriptEncodingScope() { documentState.scriptEncoding = saved_; }
  ScriptEncodingScope(const ScriptEncodingScope&) = delete;
  ScriptEncodingScope& operator=(const ScriptEncodingScope&) = delete;

 private:
  int saved_;
};
