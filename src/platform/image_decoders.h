#pragma once

// The format readers behind DecodeImage. Each checks every size it reads and fails cleanly.

#include "platform/image_loader.h"

bool DecodePng(const uint8_t* data, size_t size, Image& out);
bool DecodeJpeg(const uint8_t* data, size_t size, Image& out);
bool DecodeDds(const uint8_t* data, size_t size, Image& out);
// BMP and TGA.
bool DecodeBmpOrTga(const uint8_t* data, size_t size, Image& out);
// Run-length palette BMPs (RLE8, RLE4), which stb_image does not read.
bool IsRunLengthBmp(const uint8_t* data, size_t size);
bool DecodeBmpRle(const uint8_t* data, size_t size, Image& out);
