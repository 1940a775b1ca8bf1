/*
 * Cuts the text at each '#' and stores the pieces in pairs, which the lookup then walks two at a
 * time.
 */
#include "core/key_value_text.h"

std::vector<std::string> SplitKeyValues(std::string_view text) {
    std::vector<std::string> pieces;
    size_t position = 0;
    bool reachedEnd = false;
    // Reads the next piece; a piece ended by the end of the text (not by '#') ends the rounds.
    auto readPiece = [&](std::string_view& piece) {
        const size_t hash = text.find('#', position);
        // Once the end is reached, position equals the size, so a further read gives an empty
        // piece: "a#1#b" yields a, 1, b and an empty value.
        if (hash == std::string_view::npos) {
            piece = text.substr(position);
            position = text.size();
            reachedEnd = true;
        } else {
            piece = text.substr(position, hash - position);
            position = hash + 1;
        }
        return piece.size() <= KEY_VALUE_PIECE_LIMIT;
    };
    while (!reachedEnd) {
        std::string_view key, value;
        if (!readPiece(key)) break;
        // Nothing is stored until both halves are read, which keeps keys at even indexes.
        if (!readPiece(value)) break;
        pieces.emplace_back(key);
        pieces.emplace_back(value);
    }
    return pieces;
}

bool FindScriptParam(std::string_view text, std::string_view key, std::string& value) {
    const std::vector<std::string> pieces = SplitKeyValues(text);
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        if (pieces[i] == key) {
            value = pieces[i + 1];
            return true;
        }
    }
    return false;
}
