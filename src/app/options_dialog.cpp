/*
 * Drives the options dialog as a loop that waits for a command from the view and executes it until
 * one yields a result of 0 or more. The check box settings live in members that change with each
 * click, while width, height and refresh rate stay as text in the view until ReadFields parses
 * them for a save or a test. The mode list is rebuilt from the display's modes, and its labels
 * keep the order of modes_, so a selected index leads straight back to a mode.
 */
#include "app/options_dialog.h"

#include <algorithm>
#include <cstdio>

#include "app/config_file.h"
#include "core/number_text.h"

namespace {

constexpr SurfaceFormat LISTED_FORMATS[] = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5};

// Leaves the refresh rate out, which is how the automatic rate folds modes differing only in rate
// into one entry.
bool SameSizeAndFormat(const DisplayMode& a, const DisplayMode& b) {
    return a.width == b.width && a.height == b.height && a.format == b.format;
}

std::string EqualModesText(const DisplayMode& a, const DisplayMode& b) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "Equal display mode error:\nDM1: %dx%d - %dHz, D3DFMT index - %d\nDM2: %dx%d - %dHz, D3DFMT index - %d\n",
                  a.width, a.height, a.refreshRate, static_cast<int>(a.format), b.width, b.height, b.refreshRate,
                  static_cast<int>(b.format));
    return text;
}

// A plain cast would wrap a negative number to a huge unsigned one, -1 becoming 4294967295.
uint32_t NonNegative(int value) { return value > 0 ? static_cast<uint32_t>(value) : 0u; }

}  // namespace

bool DisplayModeComesBefore(const DisplayMode& a, const DisplayMode& b) {
    if (a.width != b.width) return a.width < b.width;
    if (a.height != b.height) return a.height < b.height;
    // The comparison is reversed because X8R8G8B8 has the lower Direct3D format number (22 against
    // 23 for R5G6B5), so the 16-bit entry comes first within a size.
    if (a.format != b.format) return a.format > b.format;
    return a.refreshRate < b.refreshRate;
}

int DisplayModeBits(const DisplayMode& mode) { return mode.format == D3DFMT_X8R8G8B8 ? 32 : 16; }

std::string DisplayModeLabel(const DisplayMode& mode, bool autoRefreshRate) {
    char text[64];
    if (autoRefreshRate)
        std::snprintf(text, sizeof text, "%dx%dx%d", mode.width, mode.height, DisplayModeBits(mode));
    else
        std::snprintf(text, sizeof text, "%dx%dx%d - %dHz", mode.width, mode.height, DisplayModeBits(mode),
                      mode.refreshRate);
    return text;
}

OptionsDialog::OptionsDialog(OptionsDialogView& view, DisplayModeSource& displayModes, SettingsTester& tester)
    : view_(view), displayModes_(displayModes), tester_(tester) {
    // The members must be set before FillDisplayModes, which reads autoRefreshRate_ to decide how
    // modes are merged and labelled.
    const DisplayConfig config = ReadDisplayConfig();
    width_ = config.width;
    height_ = config.height;
    fullscreen_ = config.fullscreen;
    vsync_ = config.vsync;
    use32Bit_ = config.use32Bit;
    refreshRate_ = config.refreshRate;
    autoRefreshRate_ = config.autoRefreshRate;

    view_.SetChecked(OPTIONS_FULLSCREEN_BOX, fullscreen_);
    view_.SetChecked(OPTIONS_VSYNC_BOX, vsync_);
    view_.SetChecked(OPTIONS_32BIT_BOX, use32Bit_);
    view_.SetChecked(OPTIONS_AUTO_REFRESH_BOX, autoRefreshRate_);
    SetNumberField(OPTIONS_WIDTH_FIELD, width_, OPTIONS_SIZE_FIELD_LIMIT);
    SetNumberField(OPTIONS_HEIGHT_FIELD, height_, OPTIONS_SIZE_FIELD_LIMIT);
    SetNumberField(OPTIONS_REFRESH_FIELD, refreshRate_, OPTIONS_REFRESH_FIELD_LIMIT);
    FillDisplayModes();
    view_.Show();
}

void OptionsDialog::FillDisplayModes() {
    modes_.clear();
    DisplayMode desktop;
    const bool haveDesktop = displayModes_.GetDesktopMode(desktop);
    for (const SurfaceFormat format : LISTED_FORMATS) {
        // Each mode is taken by value because its refresh rate may be replaced before it is
        // stored.
        for (DisplayMode mode : displayModes_.ListModes(format)) {
            if (autoRefreshRate_) {
                // With the automatic rate, 800x600 in 32 bits at 60 and 75 Hz gives one entry,
                // while the 16-bit mode of that size keeps its own, since the format differs.
                const bool listed = std::any_of(modes_.begin(), modes_.end(),
                                                [&](const DisplayMode& m) { return SameSizeAndFormat(m, mode); });
                if (listed) continue;
                // The entry takes the desktop's rate in place of its own, or 0 when the desktop
                // mode is unknown; selecting it later puts that number in the refresh field.
                mode.refreshRate = haveDesktop ? desktop.refreshRate : 0;
            }
            modes_.push_back(mode);
        }
    }
    // One size, rate and format can come from several of the display's pixel formats.
    std::stable_sort(modes_.begin(), modes_.end(), DisplayModeComesBefore);
    // std::unique drops only neighbouring duplicates, so it depends on the sort just above.
    modes_.erase(std::unique(modes_.begin(), modes_.end()), modes_.end());
    // After that no two entries can be equal; two that are would be a fault of this listing.
    for (size_t i = 1; i < modes_.size(); ++i) {
        if (!(modes_[i - 1] == modes_[i])) continue;
        const std::string text = EqualModesText(modes_[i - 1], modes_[i]);
        std::fputs(text.c_str(), stderr);
        ShowMessageBox(nullptr, text, "Error", MESSAGE_ICON_ERROR, true);
    }

    std::vector<std::string> labels;
    labels.reserve(modes_.size());
    for (const DisplayMode& mode : modes_) labels.push_back(DisplayModeLabel(mode, autoRefreshRate_));
    // The labels must stay one to one with modes_, because OPTIONS_MODE_SELECTED uses the view's
    // index on modes_ directly.
    view_.SetModeLabels(labels);
}

int OptionsDialog::Run() {
    for (;;) {
        const int result = Execute(view_.WaitForCommand());
        if (result >= 0) return result;
    }
}

// Negative means carry on, so a new command that should close the dialog has to return 0 or more.
int OptionsDialog::Execute(OptionsCommand command) {
    switch (command) {
    case OPTIONS_EXIT:
        return 1;
    case OPTIONS_RUN_GAME:
        return 0;
    case OPTIONS_SAVE:
        // The typed text must be parsed before writing, or the file would get the numbers from the
        // last read. The npos limit means the whole field.
        ReadFields(std::string::npos);
        WriteDisplayConfig(width_, height_, fullscreen_, vsync_, use32Bit_, refreshRate_, autoRefreshRate_);
        break;
    case OPTIONS_FULLSCREEN_CLICKED:
        // The member is flipped without asking the view, so it matches the box only while each
        // click arrives as exactly one command.
        fullscreen_ = !fullscreen_;
        break;
    case OPTIONS_CHECK:
        TestSettings();
        break;
    case OPTIONS_USED: {
        DisplayMode desktop;
        // When the desktop mode cannot be read, the fields and the box keep what they show.
        if (displayModes_.GetDesktopMode(desktop)) TakeMode(desktop);
        break;
    }
    // Fills in the defaults without saving them, and leaves the automatic refresh rate as it is.
    case OPTIONS_DEFAULT:
        SetChecked(OPTIONS_FULLSCREEN_BOX, fullscreen_, true);
        SetChecked(OPTIONS_VSYNC_BOX, vsync_, false);
        SetChecked(OPTIONS_32BIT_BOX, use32Bit_, true);
        SetNumberField(OPTIONS_WIDTH_FIELD, 640, OPTIONS_SIZE_FIELD_LIMIT);
        SetNumberField(OPTIONS_HEIGHT_FIELD, 480, OPTIONS_SIZE_FIELD_LIMIT);
        SetNumberField(OPTIONS_REFRESH_FIELD, 60, OPTIONS_REFRESH_FIELD_LIMIT);
        break;
    case OPTIONS_VSYNC_CLICKED:
        vsync_ = !vsync_;
        break;
    case OPTIONS_32BIT_CLICKED:
        use32Bit_ = !use32Bit_;
        break;
    case OPTIONS_MODE_SELECTED: {
        const int selected = view_.GetSelectedMode();
        // An index outside the list, such as a negative one for no selection, is ignored.
        if (selected >= 0 && static_cast<size_t>(selected) < modes_.size()) TakeMode(modes_[selected]);
        break;
    }
    case OPTIONS_AUTO_REFRESH_CLICKED:
        autoRefreshRate_ = !autoRefreshRate_;
        // The toggle changes both which modes are listed and whether labels show a rate, so the
        // whole list is rebuilt.
        FillDisplayModes();
        break;
    case OPTIONS_NO_COMMAND:
        break;
    }
    return -1;
}

// Changes only the text in the view; width_, height_ and refreshRate_ follow at the next
// ReadFields.
void OptionsDialog::SetNumberField(OptionsControl field, int value, size_t limit) {
    view_.SetFieldText(field, std::to_string(value).substr(0, limit), limit);
}

// The value is passed by reference so that the member and its box change together; later clicks
// flip the member from there.
void OptionsDialog::SetChecked(OptionsControl box, bool& value, bool checked) {
    value = checked;
    view_.SetChecked(box, checked);
}

// The three numbers go only into the text fields, but the colour depth reaches its member at once.
void OptionsDialog::TakeMode(const DisplayMode& mode) {
    SetNumberField(OPTIONS_WIDTH_FIELD, mode.width, OPTIONS_SIZE_FIELD_LIMIT);
    SetNumberField(OPTIONS_HEIGHT_FIELD, mode.height, OPTIONS_SIZE_FIELD_LIMIT);
    SetNumberField(OPTIONS_REFRESH_FIELD, mode.refreshRate, OPTIONS_REFRESH_FIELD_LIMIT);
    SetChecked(OPTIONS_32BIT_BOX, use32Bit_, mode.format == D3DFMT_X8R8G8B8);
}

void OptionsDialog::ReadFields(size_t maxCharacters) {
    auto read = [&](OptionsControl field) {
        // The view over the field's text is used within this one expression, so a temporary string
        // would still be alive while it is parsed.
        return ParseLeadingInt(std::string_view(view_.GetFieldText(field)).substr(0, maxCharacters));
    };
    width_ = read(OPTIONS_WIDTH_FIELD);
    height_ = read(OPTIONS_HEIGHT_FIELD);
    refreshRate_ = read(OPTIONS_REFRESH_FIELD);
}

// Tries what the dialog currently shows, saved or not, and writes nothing to the configuration
// file.
void OptionsDialog::TestSettings() {
    ReadFields(OPTIONS_TEST_READ_LIMIT);
    PresentParameters params;
    params.backBufferWidth = NonNegative(width_);
    params.backBufferHeight = NonNegative(height_);
    params.backBufferFormat = use32Bit_ ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
    params.swapEffect = D3DSWAPEFFECT_DISCARD;
    params.windowed = !fullscreen_;
    // Direct3D 9 requires a refresh rate of 0 for a windowed device, so the typed rate counts only
    // in full screen.
    params.fullScreenRefreshRate = fullscreen_ ? NonNegative(refreshRate_) : 0;
    params.presentationInterval = vsync_ ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    const bool ok = tester_.Test(params);
    view_.ShowMessage(ok ? "Settings OK." : "Bad Settings.", "", MESSAGE_ICON_WARNING);
}
