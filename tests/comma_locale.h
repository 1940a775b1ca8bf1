#pragma once

// Switches the C locale of the test process to one that writes decimals with a comma, as a
// German or French desktop does, and back to "C" at destruction. An installed locale is used when
// there is one; otherwise one is generated into a temporary directory with localedef (when the
// locale sources are there). `active()` tells whether either worked.

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

class CommaDecimalLocale {
public:
    CommaDecimalLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"})
            if (TrySet(name)) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "game-locale-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        generated_ = pattern;
        const std::string command = "localedef -i de_DE -f UTF-8 '" + generated_ + "/de_DE.UTF-8' >/dev/null 2>&1";
        if (std::system(command.c_str()) == -1) return;
        setenv("LOCPATH", generated_.c_str(), 1);
        TrySet("de_DE.UTF-8");
    }
    ~CommaDecimalLocale() {
        std::setlocale(LC_ALL, "C");
        if (!generated_.empty()) {
            unsetenv("LOCPATH");
            std::error_code ignored;
            std::filesystem::remove_all(generated_, ignored);
        }
    }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    bool active() const { return active_; }

private:
    bool TrySet(const char* name) {
        if (!std::setlocale(LC_ALL, name)) return false;
        active_ = std::strcmp(std::localeconv()->decimal_point, ",") == 0;
        if (!active_) std::setlocale(LC_ALL, "C");
        return active_;
    }

    std::string generated_;
    bool active_ = false;
};
