#pragma once

#include <string>
#include <string_view>

// A float as short decimal text: six decimals, trailing zeros dropped, no point when nothing is
// left of the fraction (12.5, 3, 0.05, -0.5; 1e-7 gives 0). Any magnitude fits.
std::string FormatFloat(float value);

// The text that follows the first occurrence of `key`, or the whole text when the key does not
// occur (a path outside the current directory stays whole).
std::string CopyTextAfterKey(std::string_view text, std::string_view key);

// A word from a file in double quotes for a message, cut to its first 40 characters and "..."
// when longer: a damaged file cannot make a message megabytes long.
std::string QuoteForMessage(std::string_view word);
