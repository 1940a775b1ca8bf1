/*
 * Reads and writes numbers by hand-written scanning and the charconv functions, which ignore the
 * locale. Both parsers skip white space and a sign first, then scan digits. The float parser only
 * marks out the number's extent itself and leaves the conversion to from_chars.
 */
#include "core/number_text.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Index of the first character after white space and an optional sign; `negative` tells the sign.
size_t SkipSpaceAndSign(std::string_view text, bool& negative) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    negative = false;
    // One sign at most is taken: "--5" stops at the second '-', finds no digit and reads as 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    return i;
}

}  // namespace

int ParseLeadingInt(std::string_view text) {
    bool negative = false;
    size_t i = SkipSpaceAndSign(text, negative);
    // Gathered as a negative number, whose range reaches INT_MIN; more digits only saturate.
    long long value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 - (text[i] - '0');
        // Leaving at once keeps the long long from overflowing on long digit runs.
        if (value < INT_MIN) return negative ? INT_MIN : INT_MAX;
    }
    if (negative) return static_cast<int>(value);
    // -2147483648 passes the loop's check but has no positive int, so "2147483648" becomes
    // INT_MAX.
    return value < -INT_MAX ? INT_MAX : static_cast<int>(-value);
}

float ParseLeadingFloat(std::string_view text) {
    bool negative = false;
    const size_t start = SkipSpaceAndSign(text, negative);
    size_t i = start;
    int digits = 0, integerDigits = 0, leadingZeros = 0;
    bool seenNonZero = false;
    auto countDigit = [&](char c) {
        ++digits;
        if (c != '0') seenNonZero = true;
        else if (!seenNonZero) ++leadingZeros;
    };
    while (i < text.size() && IsDigit(text[i])) {
        countDigit(text[i++]);
        ++integerDigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) countDigit(text[i++]);
    }
    if (digits == 0) return 0.0f;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
        // An 'e' with no digit after it is not part of the number: "2em" reads as 2.
        if (j < text.size() && IsDigit(text[j])) {
            // Further exponent digits are consumed but no longer added, so the exponent stays
            // below 1000000.
            for (; j < text.size() && IsDigit(text[j]); ++j)
                if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
            if (negativeExponent) exponent = -exponent;
            i = j;
        }
    }
    double value = 0.0;
    // The sign is left out of the range because from_chars rejects a leading '+'.
    auto result = std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::general);
    // On this error from_chars leaves value unchanged, so the result has to be chosen here.
    // "1e400" gives 400 + 1 - 0 = 401, an overflow; "0.001e-400" gives -400 + 1 - 3 = -402, which
    // becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond double: the position of the first significant digit tells overflow from underflow.
        const long long magnitude = exponent + integerDigits - leadingZeros;
        value = magnitude > 0 ? HUGE_VAL : 0.0;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    if (negative) value = -value;
    // Checked before the cast, since converting a double outside the float range is undefined.
    if (std::fabs(value) > FLT_MAX) return value < 0 ? -HUGE_VALF : HUGE_VALF;
    return static_cast<float>(value);
}

std::string FormatStreamFloat(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

float ParseLeadingFiniteFloat(std::string_view text) {
    const float value = ParseLeadingFloat(text);
    // ParseLeadingFloat gives no NaN, so what fails here is an infinity and its sign picks the
    // limit.
    if (std::isfinite(value)) return value;
    return value < 0 ? -FLT_MAX : FLT_MAX;
}
