#pragma once

#include <string>

// Linked shader programs kept on disk between runs as GL program binaries, so a later start
// loads them instead of compiling: the first compile in a process sets up the driver's GLSL
// compiler, about 5 ms of every start on Mesa. A stored file is outside input: its header and
// the key it was stored under are checked here, the driver checks the binary itself and refuses a
// damaged one or one from another driver, and the program is then compiled as usual.
class GlProgramBinaries {
public:
    // Files go to `folder` (made when missing); "" keeps nothing.
    explicit GlProgramBinaries(std::string folder);
    // $XDG_CACHE_HOME/shadow-action, else $HOME/.cache/shadow-action; "" when neither is an
    // absolute path.
    static std::string DefaultFolder();
    // What identifies a program: its whole source text and the driver of the current context.
    static std::string KeyOf(const std::string& sources);

    // Gives `program` (a program object without shaders) the binary stored under `key`; false
    // when none is stored or the driver refuses it (the program is then to be compiled).
    bool Load(unsigned program, const std::string& key) const;
    // Stores the linked `program` under `key`. A failure only means the next start compiles.
    void Store(unsigned program, const std::string& key) const;

private:
    std::string PathOf(const std::string& key) const;

    std::string folder_;
};
