#include "core/text_helpers.h"

#include <charconv>

std::string FormatFloat(float value) {
    // "%f" of the value, without depending on the C locale's decimal point. 400 characters hold
    // the longest fixed form of any float.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 6);
    std::string text(buffer, result.ptr);
    const size_t point = text.find('.');
    if (point == std::string::npos) return text;  // inf, nan
    size_t end = text.size();
    while (end > point + 1 && text[end - 1] == '0') --end;
    if (end == point + 1) return text.substr(0, point);
    return text.substr(0, end);
}

std::string CopyTextAfterKey(std::string_view text, std::string_view key) {
    const size_t at = text.find(key);
    if (at == std::string_view::npos) return std::string(text);
    return std::string(text.substr(at + key.size()));
}

std::string QuoteForMessage(std::string_view word) {
    constexpr size_t SHOWN = 40;
    if (word.size() <= SHOWN) return "\"" + std::string(word) + "\"";
    return "\"" + std::string(word.substr(0, SHOWN)) + "...\"";
}
