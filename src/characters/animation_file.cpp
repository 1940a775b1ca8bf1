/*
 * Turns animation text into key frames and back. Reading goes from LoadAnimationFile to
 * ParseAnimation, which takes the text token by token, checks each with ParseCount or ParseNumber
 * and leaves through Fail at the first bad one. Saving lets a writer fill a temporary file and
 * then renames it into place. WriteAnimation puts the numbers out in the order ParseAnimation
 * reads them.
 */
#include "characters/animation_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <locale>
#include <sstream>

#include "core/number_text.h"
#include "core/text_helpers.h"
#include "platform/data_file.h"

namespace {

// A whole token as a finite float: an optional sign, digits, optional fraction and exponent.
bool ParseNumber(const std::string& token, float& value) {
    const char* begin = token.data();
    const char* end = begin + token.size();
    // from_chars takes no plus sign, so one is skipped here; a second sign after it is refused, or
    // "+-5" would pass as -5.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && (*begin == '+' || *begin == '-')) return false;
    }
    // Read as a double first, so that 1e-50 becomes 0 and not a range error. The isfinite check
    // then refuses "inf", "nan" and numbers too large for a float, such as 1e39.
    double parsed = 0.0;
    const auto result = std::from_chars(begin, end, parsed, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end) return false;
    value = static_cast<float>(parsed);
    return std::isfinite(value);
}

// A whole token of decimal digits (an optional plus sign) as a count, saturating far above any
// accepted count.
bool ParseCount(const std::string& token, unsigned long long& value) {
    size_t i = token.size() > 1 && token[0] == '+' ? 1 : 0;
    if (i == token.size()) return false;
    value = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return false;
        // Further digits are still checked but no longer added, so a long run of them cannot wrap
        // round to an acceptable count; the value stays below 10^13.
        if (value < 1000000000000ull) value = value * 10 + static_cast<unsigned>(token[i] - '0');
    }
    return true;
}

bool Fail(Animation& out, std::string* why, const std::string& reason) {
    out = Animation::Placeholder();
    if (why) *why = reason;
    return false;
}

}  // namespace

bool ParseAnimation(std::string_view text, Animation& out, std::string* why) {
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    std::string token;
    unsigned long long count = 0;
    if (!(in >> token)) return Fail(out, why, "the file is empty");
    if (!ParseCount(token, count)) return Fail(out, why, "the key count " + QuoteForMessage(token) + " is no count");
    // Checked before the resize below, so a file cannot ask for memory for more than
    // MAX_ANIMATION_KEYS keys.
    if (count < 1 || count > MAX_ANIMATION_KEYS)
        return Fail(out, why, "the key count " + QuoteForMessage(token) + " is not within 1.." +
                                  std::to_string(MAX_ANIMATION_KEYS));
    // Filled apart from `out`, which receives either a whole animation or the placeholder, never a
    // half-read one.
    Animation animation;
    if (!(in >> token)) return Fail(out, why, "the length is missing");
    if (!ParseNumber(token, animation.length)) return Fail(out, why, "the length " + QuoteForMessage(token) + " is no number");
    if (!(animation.length > 0.0f)) return Fail(out, why, "the length " + QuoteForMessage(token) + " is not positive");
    animation.keys.resize(count);
    for (unsigned long long k = 0; k < count; ++k) {
        KeyFrame& key = animation.keys[k];
        // Round -1 reads the key's time, the others its channels in POSE_CHANNEL order: with
        // fourteen channels, two keys take 30 numbers after the count and length.
        for (int c = -1; c < POSE_CHANNELS; ++c) {
            float& value = c < 0 ? key.time : key.pose.*POSE_CHANNEL[c];
            if (!(in >> token))
                return Fail(out, why, "the file ends in key " + std::to_string(k + 1) + " of " + std::to_string(count));
            if (!ParseNumber(token, value))
                return Fail(out, why, "key " + std::to_string(k + 1) + " holds " + QuoteForMessage(token) +
                                          ", which is no finite number");
        }
    }
    animation.keyCount = static_cast<unsigned>(count);
    out = std::move(animation);
    return true;
}

void WriteAnimation(std::ostream& out, const Animation& animation) {
    // The count is taken from the keys themselves and not from keyCount, so it matches what
    // follows even if the two differ.
    out << animation.keys.size() << ' ' << FormatStreamFloat(animation.length) << "\n\n";
    for (const KeyFrame& key : animation.keys) {
        out << FormatStreamFloat(key.time) << '\n';
        for (int c = 0; c < POSE_CHANNELS; ++c)
            out << FormatStreamFloat(key.pose.*POSE_CHANNEL[c]) << (c + 1 < POSE_CHANNELS ? "\n" : "\n\n");
    }
}

bool LoadAnimationFile(const std::string& path, Animation& out) {
    std::string text;
    const DataFileResult read = ReadDataFile(path, MAX_ANIMATION_FILE_BYTES, text);
    std::string why;
    if (read != DATA_FILE_OK) {
        out = Animation::Placeholder();
        why = DescribeDataFileResult(read);
    } else if (ParseAnimation(text, out, &why)) {
        return true;
    }
    std::fprintf(stderr, "Animation %s cannot be read (%s); a still pose stands in for it.\n",
                 QuoteForMessage(path).c_str(), why.c_str());
    return false;
}

bool SaveAnimationFile(const std::string& path, const Animation& animation, AnimationWriter writer) {
    const std::string temporary = path + ".tmp";
    bool ok = false;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) return false;
        // Keeps digit grouping out of the key count: ParseCount would refuse "1,000".
        file.imbue(std::locale::classic());
        writer(file, animation);
        // Buffered bytes may fail to be written only at the flush or the close, so both are
        // checked before the rename replaces the old file.
        file.flush();
        ok = static_cast<bool>(file);
        file.close();
        ok = ok && !file.fail();
    }
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}
