/*
 * Stores each value in documentState before raising formatChanged, so handlers can read the new
 * one; encoding and line ending are also noted for the recovery copy.
 */
#include "document/format_setters.h"

#include <algorithm>
#include <string>

#include "document/document_events.h"
#include "document/document_state.h"
#include "document/recovery_copies.h"
#include "editing/edit_control.h"

void setEncoding(int value) {
  documentState.currentEncoding = value;
  documentEvents.formatChanged();
  recoveryDetailsChanged();
}

void setLineEnding(int value) {
  documentState.currentLineEnding = value;
  documentEvents.formatChanged();
  recoveryDetailsChanged();
}

void setIndentation(int wanted) {
  documentState.tabSpaces = std::clamp(wanted, 0, INDENT_UNITS);
  applyTabStops(editControl, documentState.tabSpaces);

  // Zero stands for a tab; 4 gives ^ and four spaces.
  const std::wstring level = documentState.tabSpaces == 0 ? L"\t" : std::wstring(documentState.tabSpaces, L' ');
  std::wstring pattern = L"^" + level;
  pattern.copy(documentState.indentPattern, pattern.size());
  // copy() adds no terminator, so a shorter pattern would keep the old one's tail.
  documentState.indentPattern[pattern.size()] = L'\0';
  documentEvents.formatChanged();
}
