#pragma once

#include <string>
#include <string_view>
#include <vector>

// Parameter text of cutscene commands and block properties: key#value#key#value#... Pieces are
// used exactly as written (no trimming, case matters) and hold at most 1023 characters.
inline constexpr size_t KEY_VALUE_PIECE_LIMIT = 1023;

// The pieces in order, always an even number: key 0, value 0, key 1, value 1, ... A text that ends
// in '#' gains one empty pair; the empty text is one empty pair. A piece longer than the limit ends
// the splitting, keeping only the whole pairs before it.
std::vector<std::string> SplitKeyValues(std::string_view text);

// The value of the first pair whose key equals `key` exactly; false (and `value` untouched) when
// no key matches.
bool FindScriptParam(std::string_view text, std::string_view key, std::string& value);
