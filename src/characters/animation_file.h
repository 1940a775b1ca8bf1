#pragma once

// The animation file (".anm"): the key count, the length in frames, then per key its time and the
// fourteen pose channels, all as whitespace-separated numbers. Read as outside input: a file that
// cannot be read whole yields the placeholder animation, so that a list of animations keeps one
// entry per file.

#include <iosfwd>
#include <string>
#include <string_view>

#include "characters/animation.h"

constexpr unsigned MAX_ANIMATION_KEYS = 10000;
constexpr size_t MAX_ANIMATION_FILE_BYTES = 8u << 20;

// Parses the text into `out`. True when it held a count of 1..MAX_ANIMATION_KEYS, a positive
// length and that many keys, every number finite; otherwise `out` is the placeholder, false is
// returned and `why` (when given) says what was wrong. Anything after the last key is ignored.
bool ParseAnimation(std::string_view text, Animation& out, std::string* why = nullptr);

// The file layout: count, a space, length, "\n\n"; per key its time and each channel on a line
// of its own, an empty line after the last channel. Numbers in the short stream form (0, 60,
// 1.5708, -0.25, 1e-05), whatever the process locale.
void WriteAnimation(std::ostream& out, const Animation& animation);

// Reads the file at `path`; on failure `out` is the placeholder and one line naming the file goes
// to stderr. True when the file was read whole.
bool LoadAnimationFile(const std::string& path, Animation& out);

// Writes through a temporary file beside `path` that is renamed over it only when every byte was
// written, so a failed save leaves the old file as it was. `writer` is the test seam for a write
// that fails halfway.
using AnimationWriter = void (*)(std::ostream&, const Animation&);
bool SaveAnimationFile(const std::string& path, const Animation& animation, AnimationWriter writer = WriteAnimation);
