#pragma once

#include <string>
#include <vector>

#include "platform/display_modes.h"
#include "platform/options_dialog_view.h"
#include "platform/settings_tester.h"

// The start-up options dialog: lists the display's modes, lets the user edit the resolution,
// refresh rate, full screen, V-sync and 32-bit settings, tries them on a test device and saves
// them to "config.cfg". It holds the logic only; the window is the view it is given.
//
// The fields are read only by "Save settings" and "Check settings"; "Run game" saves nothing, so
// the game then reads "config.cfg" as it is.
class OptionsDialog {
public:
    // Reads the display settings (creating "config.cfg" with every default when it is missing),
    // fills the view's boxes, fields and mode list, and shows it.
    OptionsDialog(OptionsDialogView& view, DisplayModeSource& displayModes, SettingsTester& tester);

    // Carries out the user's commands until "Exit" (result 1) or "Run game" (result 0).
    int Run();
    // Carries out one command: the result of the dialog, or -1 to go on.
    int Execute(OptionsCommand command);

    // Lists the display's modes (32-bit ones first, then 16-bit ones; with the auto refresh rate
    // each size once, at the desktop's rate), without repeats, in the list's order, and refills the
    // mode list.
    void FillDisplayModes();
    const std::vector<DisplayMode>& modes() const { return modes_; }

private:
    // Shows a number in a field the way a field of that limit holds it (cut to the limit).
    void SetNumberField(OptionsControl field, int value, size_t limit);
    void SetChecked(OptionsControl box, bool& value, bool checked);
    // The desktop's or a listed mode goes into the fields and the "32 Bit" box.
    void TakeMode(const DisplayMode& mode);
    // The three fields as numbers; `maxCharacters` of each field are read.
    void ReadFields(size_t maxCharacters);
    void TestSettings();

    OptionsDialogView& view_;
    DisplayModeSource& displayModes_;
    SettingsTester& tester_;
    std::vector<DisplayMode> modes_;
    int width_ = 0;
    int height_ = 0;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool use32Bit_ = false;
    int refreshRate_ = 0;
    bool autoRefreshRate_ = false;
};

// The character limits of the fields. The refresh rate holds three digits, so a 120 or 144 Hz
// mode is shown and saved whole.
inline constexpr size_t OPTIONS_SIZE_FIELD_LIMIT = 4;
inline constexpr size_t OPTIONS_REFRESH_FIELD_LIMIT = 3;
// "Check settings" reads at most this many characters of each field.
inline constexpr size_t OPTIONS_TEST_READ_LIMIT = 8;

// The list's order: width, then height ascending; 16-bit before 32-bit; refresh rate ascending.
bool DisplayModeComesBefore(const DisplayMode& a, const DisplayMode& b);
// "640x480x32", or with the rate "640x480x32 - 60Hz".
std::string DisplayModeLabel(const DisplayMode& mode, bool autoRefreshRate);
// Bits per pixel of a listed format: 32 for X8R8G8B8, 16 otherwise.
int DisplayModeBits(const DisplayMode& mode);
