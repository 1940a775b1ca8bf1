#pragma once

// The format readers behind DecodeImage. Each checks every size it reads and fails cleanly.
//
// How they differ from the libraries underneath, and why:
// - libpng and libjpeg report errors by longjmp; each reader catches that in the one frame that
//   set the library up and returns false, and prints nothing. A libjpeg warning (a truncated file,
//   a bad marker) refuses the file too, where the library would go on with made-up rows.
// - PNG takes libpng's classic reader, not the simplified png_image API, whose 16-bit interlaced
//   output is wrong in libpng 1.6.39.
// - stb_image reads past the end of a short BMP or TGA as zeros; the file must hold every pixel
//   its header promises before stb sees it. Run-length palette BMPs, which stb does not read,
//   have their own reader.

#include "platform/image_loader.h"

bool DecodePng(const uint8_t* data, size_t size, Image& out);
bool DecodeJpeg(const uint8_t* data, size_t size, Image& out);
bool DecodeDds(const uint8_t* data, size_t size, Image& out);
// BMP and TGA.
bool DecodeBmpOrTga(const uint8_t* data, size_t size, Image& out);
// Run-length palette BMPs (RLE8, RLE4), which stb_image does not read.
bool IsRunLengthBmp(const uint8_t* data, size_t size);
bool DecodeBmpRle(const uint8_t* data, size_t size, Image& out);
