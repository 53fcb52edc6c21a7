// The encodings and line-ending conventions the editor reads and writes.
#pragma once

// Values of currentEncoding. Zero and up are Windows code pages; the negative
// values choose the byte-order mark and UTF-16 handling of open and save.
enum EncodingValue : int {
  ENCODING_ANSI = 0,
  ENCODING_UTF7 = 65000,
  ENCODING_UTF8 = 65001,
  ENCODING_UTF8_BOM = -1,
  ENCODING_UTF16LE = -2,
  ENCODING_UTF16LE_BOM = -3,
  ENCODING_UTF16BE = -4,
  ENCODING_UTF16BE_BOM = -5,
};

enum LineEnding : int { LINE_ENDING_CRLF = 0, LINE_ENDING_LF = 1, LINE_ENDING_CR = 2 };

struct EncodingRow {
  int menuId;
  const wchar_t* menuText;
  int value;
};

constexpr int ENCODING_ROWS = 13;
// In menu order: the Encoding menu is built from it at start, and command
// CMD_ENCODING_FIRST + r selects row r.
extern const EncodingRow encodingTable[ENCODING_ROWS];

// The first row holding this value, or -1 when no row does.
int encodingRowOf(int value);
