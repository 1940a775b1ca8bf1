/*
 * Splits script text of the form key#value# into a flat list of alternating keys and values, and
 * looks up a single value by its key. Both follow the same rules for a missing separator, a
 * trailing one and pieces that are too long.
 */
#include "core/key_value_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Pieces = std::vector<std::string>;

TEST(SplitKeyValues, CutsTheTextIntoPairs) {
    // The longest piece accepted has 1023 characters. One more ends the splitting, and pairs
    // completed before it are kept.
    const std::string limit(1023, 'x');
    const std::string over(1024, 'y');
    struct Row {
        std::string text;
        Pieces pieces;
    };
    // The list has an even number of pieces in every row. A '#' after a value starts another pair,
    // even at the end of the text, so "a#b#" gives an extra empty pair and "a#b" does not.
    const std::vector<Row> rows = {
        {"a#b", {"a", "b"}},
        {"a#b#", {"a", "b", "", ""}},
        {"a", {"a", ""}},
        {"a#b#c", {"a", "b", "c", ""}},
        {"#b", {"", "b"}},
        {"a##b", {"a", "", "b", ""}},
        {"", {"", ""}},
        {"name#guard_1#text#Stop right there!#time#3#",
         {"name", "guard_1", "text", "Stop right there!", "time", "3", "", ""}},
        {"k#" + limit + "#", {"k", limit, "", ""}},
        {"a#b#" + over + "#v#c#d", {"a", "b"}},  // a too long key ends the splitting
        {"a#b#k#" + over, {"a", "b"}},           // so does a too long value, with its key
        {over, {}},
    };
    for (const Row& row : rows) EXPECT_EQ(SplitKeyValues(row.text), row.pieces) << row.text.substr(0, 40);
}

TEST(FindScriptParam, TheFirstExactKeyWins) {
    const std::string over(1024, 'y');
    struct Row {
        std::string text, key;
        bool found;
        std::string value;  // "unchanged" when not found
    };
    const std::vector<Row> rows = {
        {"name#guard_1#time#3#", "time", true, "3"},
        {"name#guard_1#time#3#", "Time", false, "unchanged"},
        {"text#Stop right there!#", "text", true, "Stop right there!"},
        {"text #spaced#", "text", false, "unchanged"},
        {"hint#one#hint#two#", "hint", true, "one"},
        {"hello", "hello", true, ""},
        {"a#b#", "", true, ""},  // the empty pair of the trailing '#'
        {"a#b#" + over + "#c#d#e", "d", false, "unchanged"},
        {"a#b#" + over, "a", true, "b"},
        {"b#a#", "a", false, "unchanged"},  // values are not keys
    };
    for (const Row& row : rows) {
        // The preset text shows that a failed search leaves the caller's value alone, while a key
        // found without a value replaces it with an empty one.
        std::string value = "unchanged";
        EXPECT_EQ(FindScriptParam(row.text, row.key, value), row.found) << row.text.substr(0, 40) << " / " << row.key;
        EXPECT_EQ(value, row.value) << row.text.substr(0, 40) << " / " << row.key;
    }
}
