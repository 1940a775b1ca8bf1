/*
 * Checks reading numbers from the start of a text and writing floats as short text. The same
 * tables run under the default locale and under one with a decimal comma, because the text forms
 * must not depend on the desktop's language.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>

#include "comma_locale.h"

namespace {

struct IntRow {
    const char* text;
    int value;
};
// Reading stops at the first character that does not fit, so "1.9" gives 1 and "0x10" gives 0.
// Values out of range stop at the nearest limit instead of wrapping.
const IntRow INT_ROWS[] = {
    {"640", 640},       {"  -12abc", -12},  {"+7", 7},          {"\t\n 42", 42},   {"", 0},
    {"yes", 0},         {"on", 0},          {"2", 2},           {"00", 0},         {" 0", 0},
    {"1.9", 1},         {"- 5", 0},         {"0x10", 0},        {"2147483647", INT_MAX},
    {"2147483648", INT_MAX},                {"-2147483648", INT_MIN},              {"-2147483649", INT_MIN},
    {"99999999999999999999999999999999", INT_MAX},             {"-99999999999999999999999999", INT_MIN},
};

struct FloatRow {
    const char* text;
    float value;
};
// An unfinished exponent is ignored, so "1e" is 1, and a comma ends the number in any locale. 1e39
// fits a double but not a float and becomes infinite when narrowed.
const FloatRow FLOAT_ROWS[] = {
    {"0.8", 0.8f},      {"1.0", 1.0f},      {" 0.9", 0.9f},     {"-2.5e1", -25.0f}, {"1e-2x", 0.01f},
    {".5", 0.5f},       {"5.", 5.0f},       {"+3", 3.0f},       {"1e", 1.0f},       {"1e+", 1.0f},
    {"", 0.0f},         {"abc", 0.0f},      {".", 0.0f},        {"0,8", 0.0f},      {"inf", 0.0f},
    {"nan", 0.0f},      {"0x1p3", 0.0f},    {"2.5", 2.5f},      {"1e-400", 0.0f},   {"0.000001e-400", 0.0f},
    {"1e400", HUGE_VALF}, {"-1e400", -HUGE_VALF}, {"1e39", HUGE_VALF},
    // Parsed as a double first, then narrowed.
    {"0.123456789", static_cast<float>(0.123456789)},
};

struct FormatRow {
    float value;
    const char* text;
};
// Six significant digits are written, without trailing zeros.
const FormatRow FORMAT_ROWS[] = {
    {1.0f, "1"},         {0.8f, "0.8"},       {0.9f, "0.9"},       {0.4375f, "0.4375"}, {0.123456789f, "0.123457"},
    {0.0f, "0"},         {2.5f, "2.5"},       {1234567.0f, "1.23457e+06"},            {0.00001f, "1e-05"},
    {-0.25f, "-0.25"},   {100.0f, "100"},
};

void CheckEveryForm() {
    for (const IntRow& row : INT_ROWS) EXPECT_EQ(ParseLeadingInt(row.text), row.value) << '"' << row.text << '"';
    for (const FloatRow& row : FLOAT_ROWS) EXPECT_EQ(ParseLeadingFloat(row.text), row.value) << '"' << row.text << '"';
    for (const FormatRow& row : FORMAT_ROWS) EXPECT_EQ(FormatStreamFloat(row.value), row.text) << row.value;
}

}  // namespace

TEST(NumberText, SettingsNumberForms) { CheckEveryForm(); }

TEST(NumberText, AFormWrittenIsReadBackUnchanged) {
    // These values need no more than six significant digits, so writing loses nothing and equality
    // can be exact.
    for (float v : {0.8f, 0.9f, 0.123456f, 1.0f, 0.0f, 0.35f}) EXPECT_EQ(ParseLeadingFloat(FormatStreamFloat(v)), v) << v;
}

TEST(NumberText, ACommaDecimalDesktopReadsAndWritesTheSameForms) {
    // The object must outlive the checks, as its destructor restores the "C" locale.
    CommaDecimalLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no comma-decimal locale is installed and none could be generated";
    char check[16];
    std::snprintf(check, sizeof check, "%.1f", 0.5);
    ASSERT_STREQ(check, "0,5") << "the locale is in effect";
    CheckEveryForm();
}
