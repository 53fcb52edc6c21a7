#include "editing/editing_events.h"

namespace {
void nothing() {}
EnterOutcome noEnterOutcome(const wchar_t*, int, int) { return {}; }
void noUpDown(int) {}
}  // namespace

EditingEvents editingEvents = {nothing, noEnterOutcome, noUpDown};
