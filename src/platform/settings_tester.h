#pragma once

#include "platform/device_types.h"

// Tries display settings before the game starts. The device tester is the real one; tests give
// their own.
class SettingsTester {
public:
    virtual ~SettingsTester() = default;
    // True when a device can be made with these parameters (the device window is the tester's).
    virtual bool Test(const PresentParameters& params) = 0;
};

// Creates the game's device on a hidden window of its own with the parameters, then releases both.
// Full screen is the desktop's with a stretched back buffer, so any size the device can make works
// in both modes; a width or height of 0 is refused before creating (the device would take the
// small test window's size, while the game would start in a 1 x 1 window).
class DeviceSettingsTester : public SettingsTester {
public:
    bool Test(const PresentParameters& params) override;
};
