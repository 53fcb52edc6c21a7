// Replace-all over a subject, one algorithm for the editor's text and for the
// scripts' byte strings: the caller's producer decides what each match becomes.
#pragma once
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "search/regex_match.h"

// The replacement for one match of the subject, or no value to keep the match
// as it is (the search then goes on one byte after the match's start).
using ByteProducer =
    std::function<std::optional<std::string>(std::string_view subject, const RegexMatch& match)>;
using WideProducer =
    std::function<std::optional<std::wstring>(std::wstring_view subject, const RegexMatch& match)>;

// Replaces every match found from byte offset start. Matches are searched in
// the original subject: after a replaced match the search resumes at its end;
// after an empty one the character there is kept and the search resumes one
// character later (a CR LF counts as one). countOut receives the number of
// replacements. A start outside the subject replaces nothing. When the
// matcher gives up or is stopped, there is no result at all (nothing half
// replaced). The watch, when given, watches every match of the loop.
std::expected<std::string, RegexFailure> runReplaceLoop(const CompiledPattern* compiled,
                                                        std::string_view subject, int start,
                                                        const ByteProducer& producer,
                                                        int* countOut = nullptr,
                                                        MatchWatch* watch = nullptr);
// The same over UTF-16 text: matcherBytes holds one byte per unit of units
// (see matcher_text.h), the result is built from the original units. A
// surrogate pair is one character here: the search steps over it whole, and
// bounds of a match or group inside one are moved out of it.
std::expected<std::wstring, RegexFailure> runReplaceLoop(const CompiledPattern* compiled,
                                                         std::string_view matcherBytes,
                                                         std::wstring_view units, int start,
                                                         const WideProducer& producer,
                                                         int* countOut = nullptr);

// The replacement for one match from a template: $0 to $9 stand for the whole
// match and its groups ($0 always, $d only when the match reported group d);
// a backslash right before the "$" keeps the reference literally and is
// dropped. Each digit is one pass over the whole text built so far.
std::string expandTemplate(std::string_view subject, const RegexMatch& match,
                           std::string_view replacementTemplate);
std::wstring expandTemplate(std::wstring_view subject, const RegexMatch& match,
                            std::wstring_view replacementTemplate);
