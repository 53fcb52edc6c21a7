// Record the current encoding, line ending and indentation; each raises
// documentEvents.formatChanged, so the Format menu above follows.
#pragma once

void setEncoding(int value);
void setLineEnding(int value);
void setIndentation(int wanted);
