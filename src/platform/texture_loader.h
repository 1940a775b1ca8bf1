#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/device_types.h"

class GlDevice;
class GlTexture;
struct Image;

// Makes a texture from an image file: decoded, `colorKey` (when not 0) made transparent, sides
// rounded up to powers of two with the picture stretched over them, `mipLevels` levels (0: the
// full chain). Null with a failure result when the file is missing, damaged or too large.
std::unique_ptr<GlTexture> CreateTextureFromFileEx(GlDevice& device, const std::string& path, uint32_t mipLevels,
                                                   uint32_t colorKey, DeviceResult& result);

// A texture of the picture's own size holding it.
std::unique_ptr<GlTexture> CreateTextureFromImage(GlDevice& device, const Image& image, uint32_t mipLevels,
                                                  DeviceResult& result);
// The same, taking the image's pixels as the texture's own copy (the image is left empty).
std::unique_ptr<GlTexture> CreateTextureFromImage(GlDevice& device, Image&& image, uint32_t mipLevels,
                                                  DeviceResult& result);
