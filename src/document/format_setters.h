// Record the current encoding, line ending and indentation, and show them in the Format menu.
#pragma once

void setEncoding(int value);
void setLineEnding(int value);
void setIndentation(int wanted);
