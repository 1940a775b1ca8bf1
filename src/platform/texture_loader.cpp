/*
 * Turns an image file or a decoded picture into a managed A8R8G8B8 texture, with every route
 * ending in the overload that takes the pixels over.
 */
#include "platform/texture_loader.h"

#include <utility>
#include <vector>

#include "platform/gl_device.h"
#include "platform/image_loader.h"

std::unique_ptr<GlTexture> CreateTextureFromImage(GlDevice& device, const Image& image, uint32_t mipLevels,
                                                  DeviceResult& result) {
    // Works on a temporary copy, because the other overload empties the image it is given.
    return CreateTextureFromImage(device, Image(image), mipLevels, result);
}

std::unique_ptr<GlTexture> CreateTextureFromImage(GlDevice& device, Image&& image, uint32_t mipLevels,
                                                  DeviceResult& result) {
    auto texture = device.CreateTexture(image.width, image.height, mipLevels, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, result);
    // The pixels are moved out only once a texture exists; after a failed creation the image still
    // holds them.
    if (texture) texture->Upload(std::move(image.pixels));
    return texture;
}

std::unique_ptr<GlTexture> CreateTextureFromFileEx(GlDevice& device, const std::string& path, uint32_t mipLevels,
                                                   uint32_t colorKey, DeviceResult& result) {
    std::vector<uint8_t> bytes;
    Image image;
    if (!ReadFileBytes(path, bytes) || !PrepareTextureImage(bytes.data(), bytes.size(), colorKey, image)) {
        // Set here because no device call has run yet to fill it in.
        result = D3DERR_INVALIDCALL;
        return nullptr;
    }
    return CreateTextureFromImage(device, std::move(image), mipLevels, result);
}
