// Guessing a file's encoding from its bytes.
#pragma once
#include <cstddef>

// An encodingTable value: -1, -2, -3, -4, -5, 0, 850, 28605 or 65001. Bytes
// past size count as zero and are never read. A UTF-16 guess without a mark
// needs at least one whole code unit, so empty and one-byte files are not taken
// for UTF-16 (their text would be lost on decoding). Only well-formed UTF-8
// (utf8_sequences.h) is taken for UTF-8; other bytes above ASCII fall through
// to the ANSI code page.
int detectEncoding(const unsigned char* bytes, size_t size);
