#include "render/font.h"

Font::Font(const std::string& metricsPath, GlDevice* device, const std::string& imagePath, float scale)
    : device_(device), metricsPath_(metricsPath), imagePath_(imagePath), scale_(scale) {}

Font::~Font() = default;

void Font::DrawString(uint32_t, const std::string&, float, float) {}

int Font::DrawTextInRect(const std::string&, uint32_t, int, const FloatRect&) { return 0; }
