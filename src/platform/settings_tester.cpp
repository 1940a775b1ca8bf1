#include "platform/settings_tester.h"

#include "platform/gl_device.h"
#include "platform/main_window.h"

namespace {

// The hidden window the device is made for: 186 x 94 dialog units at 2 pixels each.
constexpr IntRect TEST_WINDOW_RECT{0, 0, 372, 188};

}  // namespace

bool DeviceSettingsTester::Test(const PresentParameters& params) {
    if (params.backBufferWidth == 0 || params.backBufferHeight == 0) return false;
    MainWindow window;
    if (!window.Create(TEST_WINDOW_RECT, false)) return false;
    PresentParameters attempt = params;
    attempt.deviceWindow = &window;
    DeviceResult result = D3DERR_NOTAVAILABLE;
    const auto device = GlDevice::Create(attempt, D3DCREATE_SOFTWARE_VERTEXPROCESSING, result);
    return device != nullptr && result == D3D_OK;
}
