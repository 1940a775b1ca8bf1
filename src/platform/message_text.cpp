/*
 * Converts text between one-byte Latin-1 and UTF-8, and writes a message's line to stderr.
 */
#include "platform/message_text.h"

#include <cstdint>
#include <cstdio>

std::string Latin1ToUtf8(const std::string& latin1) {
    std::string out;
    for (const unsigned char c : latin1) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // 0xE9 becomes 0xC3 0xA9: the top two bits go into the lead byte, the low six into the
            // second.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void AppendLatin1Characters(const char* utf8, std::vector<unsigned char>& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        unsigned char c = *p;
        if (c < 0x80) {
            out.push_back(c);
            ++p;
            continue;
        }
        // A stray continuation byte or a lead of 0xF8 and above gets length 1, which marks it
        // invalid below.
        int length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        uint32_t code = length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        bool valid = length > 1;
        for (int i = 1; i < length && valid; ++i) {
            // The terminating zero fails this test too, so a sequence cut short is never read past
            // its end.
            if ((p[i] & 0xC0) != 0x80) valid = false;
            else code = (code << 6) | (p[i] & 0x3F);
        }
        if (!valid) {  // skip the lead byte and resynchronise on the next one
            ++p;
            continue;
        }
        // Codes 0x80 to 0x9F are dropped, as are overlong forms of ASCII: 0xC1 0x81 decodes to
        // 0x41.
        if (code >= 0xA0 && code <= 0xFF) out.push_back(static_cast<unsigned char>(code));
        p += length;
    }
}

void WriteMessageToStderr(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}
