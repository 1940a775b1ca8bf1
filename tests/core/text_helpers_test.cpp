/*
 * Checks two text helpers against fixed tables: one writes a float as short decimal text, the
 * other cuts a text after a key.
 */
#include "core/text_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(FormatFloat, SixDecimalsWithoutTrailingZeros) {
    struct Row {
        float value;
        const char* text;
    };
    // Trimming has to stop at the decimal point: 40.000000 becomes 40, not 4. The sixth decimal is
    // rounded, as 0.123457 shows.
    const Row rows[] = {
        {12.5f, "12.5"},   {3.0f, "3"},      {0.05f, "0.05"},   {-0.5f, "-0.5"}, {1.0e-7f, "0"},
        {100.25f, "100.25"}, {7.0f, "7"},    {0.0f, "0"},       {40.0f, "40"},   {0.123456789f, "0.123457"},
        {-1.0e-7f, "-0"},  // "%f" keeps the sign of a value that rounds to zero
        {1.0e30f, "1000000015047466219876688855040"},
        {-3.4028235e38f, "-340282346638528859811704183484516925440"},
    };
    for (const Row& row : rows) EXPECT_EQ(FormatFloat(row.value), row.text) << row.value;
    EXPECT_EQ(FormatFloat(INFINITY), "inf");
}

TEST(CopyTextAfterKey, TakesWhatFollowsTheFirstOccurrence) {
    struct Row {
        const char* text;
        const char* key;
        const char* result;
    };
    // In the second row the key occurs twice and the later one stays in the result. An empty key
    // matches at the start, so nothing is cut.
    const Row rows[] = {
        {"/home/me/game/level/a.blk", "/home/me/game/", "level/a.blk"},
        {"C:\\game\\level\\x\\game\\b", "\\game\\", "level\\x\\game\\b"},
        {"/elsewhere/a.blk", "/home/me/game/", "/elsewhere/a.blk"},  // not under it: unchanged
        {"abc", "", "abc"},
        {"abc", "abc", ""},
        {"", "x", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(CopyTextAfterKey(row.text, row.key), row.result) << row.text;
}
