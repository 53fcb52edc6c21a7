// A document's file bytes to editor text and back: the encoding and
// line-ending steps of opening and saving, without any window.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

enum class DecodeStatus {
  OK,
  UNCONVERTIBLE,  // the bytes do not convert in the code page, or it is unsupported
  CONTAINS_NUL,   // the text holds NUL characters, which the editor cannot show
  TOO_LARGE,      // the text is longer than the editor can hold
};

struct DecodedDocument {
  DecodeStatus status = DecodeStatus::OK;
  std::wstring text;  // with CR LF line breaks
  int encoding = 0;   // the encoding used
  int lineEnding = 0; // the convention of the file's first line break
  // A UTF-16 file of an odd number of bytes: its last byte is no character
  // and is not part of the text.
  bool droppedLastByte = false;
};

// Decodes a file's bytes in encoding, or in the detected one when none is
// given. A byte-order mark is skipped where the encoding has one and the bytes
// start with it, and one zero unit ending a UTF-16 text (as this editor saves
// them) is not part of the text.
DecodedDocument decodeDocument(const unsigned char* bytes, size_t size, std::optional<int> encoding,
                               size_t maxUnits);

// The file content for the editor's text (CR LF breaks) saved with
// lineEnding in encoding: UTF-16 forms end with a zero unit, code-page forms
// have no terminator. No value when the text does not convert.
std::optional<std::string> encodeDocument(const std::wstring& text, int lineEnding, int encoding);
