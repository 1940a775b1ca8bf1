// JPEG through libjpeg; its errors come back by longjmp to the one frame that set up the reader.
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <csetjmp>

#include "platform/image_decoders.h"

namespace {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void OnJpegMessage(j_common_ptr) {}  // nothing is printed

// A warning means damaged data (a truncated file, a bad marker): the file is refused.
void OnJpegEmit(j_common_ptr info, int level) {
    if (level < 0) OnJpegError(info);
}

// Kept free of C++ objects with destructors: a longjmp leaves it from inside libjpeg.
bool DecodeInto(const uint8_t* data, size_t size, Image& out) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.output_message = OnJpegMessage;
    error.manager.emit_message = OnJpegEmit;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0 ||
        info.image_width > MAX_IMAGE_SIDE || info.image_height > MAX_IMAGE_SIDE) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    if (info.output_components != 4 || info.output_width != info.image_width ||
        info.output_height != info.image_height) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out.width = info.output_width;
    out.height = info.output_height;
    out.pixels.assign(size_t(out.width) * out.height, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rowPointer = reinterpret_cast<JSAMPROW>(&out.pixels[size_t(info.output_scanline) * out.width]);
        if (jpeg_read_scanlines(&info, &rowPointer, 1) != 1) break;
    }
    const bool complete = info.output_scanline == info.output_height;
    if (complete) jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // JPEG has no alpha; the BGRA output fills it with 255.
    return complete;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, Image& out) {
    const bool ok = DecodeInto(data, size, out);
    if (!ok) out = Image{};
    return ok;
}
