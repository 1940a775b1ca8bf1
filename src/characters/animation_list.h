#pragma once

// The animation list (".anc"): a signed count, then that many entries of an ".anm" path and the
// name the character model plays it by, all whitespace-separated words. Reading stops at the end
// of the text, whatever the count announced.

#include <string>
#include <string_view>
#include <vector>

constexpr size_t MAX_ANIMATION_LIST_BYTES = 1u << 20;

struct AnimationListEntry {
    std::string path;  // relative to the current directory, backslashes read as slashes
    std::string name;
};

struct AnimationList {
    int announced = 0;  // the count the file stated (0 when it stated none)
    std::vector<AnimationListEntry> entries;
};

// The entries present, at most the announced count.
AnimationList ParseAnimationList(std::string_view text);
// Reads the file; one line naming it goes to stderr when it is missing or unreadable (and the
// list is then empty).
AnimationList LoadAnimationList(const std::string& path);
