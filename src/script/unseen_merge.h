// Script writes over characters scripts cannot see. A script holds them as
// their image in script text ('?', a best-fit look-alike, U+FFFD), in
// whatever run, thread or store (a global, the clipboard) the text went
// through. A write is compared with the image of the text it replaces, and
// only the script's own changes are made: where the written text keeps an
// image in its place, the real character stays.
#pragma once
#include <expected>
#include <string>
#include <string_view>

// The text to put in place of real for written: written itself, with every
// image it keeps in place turned back into the real character. Unexpected:
// the refusal naming the unseen characters the write would replace or remove.
std::expected<std::wstring, std::string> mergeOverUnseen(std::wstring_view real, std::wstring_view written);
