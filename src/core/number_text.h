#pragma once

#include <string>
#include <string_view>

// The number forms of the settings file, independent of the C locale (a comma-decimal desktop
// still reads and writes "0.8").

// Leading white space, an optional sign, decimal digits up to the first other character; no digits
// read as 0. Values beyond int saturate at INT_MIN / INT_MAX.
int ParseLeadingInt(std::string_view text);

// Leading white space, an optional sign, digits with an optional fraction and exponent up to the
// first character that does not fit, as a double narrowed to float; no number reads as 0.
float ParseLeadingFloat(std::string_view text);
// The same kept finite: a number beyond the float range becomes the largest float of its sign.
float ParseLeadingFiniteFloat(std::string_view text);

// The default form of a text stream: at most six significant digits, no trailing zeros
// (1 for 1.0, 0.8, 0.4375, 0.123457).
std::string FormatStreamFloat(float value);
