/*
 * Holds the encoding rows in menu order and finds a row from an encoding value by linear search,
 * so a stored value can be traced back to its menu position.
 */
#include "document/encoding_table.h"

#include "resources/resource_ids.h"

// A row count changed without the command range, or the reverse, stops the build here.
static_assert(CMD_ENCODING_LAST - CMD_ENCODING_FIRST + 1 == ENCODING_ROWS, "one command per row");

const EncodingRow encodingTable[ENCODING_ROWS] = {
    {1210, L"Windows/&ANSI", ENCODING_ANSI},
    {1211, L"UTF-&7", ENCODING_UTF7},
    {1212, L"UTF-&8", ENCODING_UTF8},
    {1213, L"UTF-8 with &BOM", ENCODING_UTF8_BOM},
    {1214, L"&Unicode", ENCODING_UTF16LE},
    {1215, L"Unicode with B&OM", ENCODING_UTF16LE_BOM},
    {1216, L"Unicode bi&g-endian", ENCODING_UTF16BE},
    {1217, L"Unicode big-endian wit&h BOM", ENCODING_UTF16BE_BOM},
    {1218, L"ISO-8859-1&5/Latin-9", 28605},
    {1219, L"IBM &437 / International DOS", 437},
    {1220, L"IBM 850 / Latin-1 &DOS", 850},
    {1221, L"IBM &EBCDIC", 500},
    {1222, L"&Macintosh latin-1", 10000},
};

// For example, 850 gives row 10, while 1252 has no row and gives -1.
int encodingRowOf(int value) {
  for (int row = 0; row < ENCODING_ROWS; ++row)
    if (encodingTable[row].value == value) return row;
  return -1;
}
