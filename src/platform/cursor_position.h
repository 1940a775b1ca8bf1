#pragma once

// The mouse pointer's position on the desktop; false when it cannot be read.
bool GetCursorScreenPosition(int& x, int& y);
