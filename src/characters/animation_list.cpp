/*
 * Turns the text of an animation list into pairs of path and name, giving an empty list and not an
 * error when the file cannot be read.
 */
#include "characters/animation_list.h"

#include <algorithm>
#include <cstdio>
#include <locale>
#include <sstream>

#include "core/number_text.h"
#include "core/text_helpers.h"
#include "platform/data_file.h"

AnimationList ParseAnimationList(std::string_view text) {
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    AnimationList list;
    std::string token;
    if (!(in >> token)) return list;
    list.announced = ParseLeadingInt(token);
    AnimationListEntry entry;
    // An entry counts only if both its words are there: "3" followed by five words gives two
    // entries, while `announced` stays 3. A zero or negative count gives none.
    for (int k = 0; k < list.announced && in >> entry.path >> entry.name; ++k) {
        std::replace(entry.path.begin(), entry.path.end(), '\\', '/');
        list.entries.push_back(entry);
    }
    return list;
}

AnimationList LoadAnimationList(const std::string& path) {
    std::string text;
    const DataFileResult read = ReadDataFile(path, MAX_ANIMATION_LIST_BYTES, text);
    if (read != DATA_FILE_OK) {
        std::fprintf(stderr, "Animation list %s is %s; the characters stand still.\n", QuoteForMessage(path).c_str(),
                     DescribeDataFileResult(read));
        return {};
    }
    return ParseAnimationList(text);
}
