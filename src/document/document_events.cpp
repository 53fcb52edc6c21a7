#include "document/document_events.h"

bool applyFilterOutcome(FilterOutcome outcome, std::wstring& text) {
  if (outcome.kind == FilterOutcome::CANCEL) return false;
  if (outcome.kind == FilterOutcome::REPLACE) text = std::move(outcome.text);
  return true;
}

namespace {
void noPath(const wchar_t*) {}
void nothing() {}
FilterOutcome keepText(const wchar_t*, const wchar_t*) { return {}; }
}  // namespace

DocumentEvents documentEvents = {noPath, nothing, nothing, noPath, noPath, noPath, keepText, keepText};
