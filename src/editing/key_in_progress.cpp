/*
 * Counts living KeyInProgress objects, so keyInProgress stays true through nested ones.
 */
#include "editing/key_in_progress.h"

namespace {
int depth = 0;
}  // namespace

KeyInProgress::KeyInProgress() { ++depth; }
KeyInProgress::~KeyInProgress() { --depth; }

bool keyInProgress() { return depth > 0; }
