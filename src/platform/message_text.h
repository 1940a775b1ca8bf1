#pragma once

// The texts of boxes, dialogs and typed characters, without any state: the game's Latin-1 to and
// from the UTF-8 that SDL and GTK speak, and the line every message box leaves on stderr. Compiled
// into the program and into the GTK module alike: a second copy of a function without state holds
// nothing that could disagree with the first.

#include <string>
#include <vector>

// Latin-1 text as UTF-8.
std::string Latin1ToUtf8(const std::string& latin1);

// Decodes UTF-8 text into the characters the game's font can show: ASCII as is, the rest of
// Latin-1 as its code, anything else dropped (as is malformed UTF-8).
void AppendLatin1Characters(const char* utf8, std::vector<unsigned char>& out);

// "[caption] text" and a line end on stderr.
void WriteMessageToStderr(const std::string& text, const std::string& caption);
