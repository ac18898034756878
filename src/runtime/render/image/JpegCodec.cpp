#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "runtime/render/Jpeg.h"

namespace rt::render {

namespace {

// libjpeg reports errors by longjmp. The jumps stay inside the two small steps
// below, which hold no C++ object that a jump could skip.
struct Reader {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = "";
};

void onError(j_common_ptr c) {
    auto* r = reinterpret_cast<Reader*>(c->client_data);
    (*c->err->format_message)(c, r->message);
    std::longjmp(r->jump, 1);
}

void onMessage(j_common_ptr) {}  // warnings (a damaged tail) are not printed

bool readHeader(Reader& r, const std::uint8_t* data, unsigned long size) {
    if (setjmp(r.jump)) return false;
    jpeg_mem_src(&r.cinfo, data, size);  // refuses empty input by an error jump
    jpeg_read_header(&r.cinfo, TRUE);
    return true;
}

bool readPixels(Reader& r, unsigned char* dst, int stride) {
    if (setjmp(r.jump)) return false;
    r.cinfo.out_color_space = JCS_EXT_BGRA;  // 0xAARRGGBB words, alpha 255
    jpeg_start_decompress(&r.cinfo);
    while (r.cinfo.output_scanline < r.cinfo.output_height) {
        JSAMPROW row = dst + size_t(r.cinfo.output_scanline) * size_t(stride);
        jpeg_read_scanlines(&r.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&r.cinfo);
    return true;
}

struct ReaderGuard {
    Reader& r;
    ~ReaderGuard() { jpeg_destroy_decompress(&r.cinfo); }
};

}  // namespace

BitmapDataPtr decodeJpeg(std::span<const std::uint8_t> bytes) {
    Reader r;
    r.cinfo.err = jpeg_std_error(&r.err);
    r.err.error_exit = onError;
    r.err.output_message = onMessage;
    r.cinfo.client_data = &r;
    jpeg_create_decompress(&r.cinfo);
    ReaderGuard guard{r};
    if (!readHeader(r, bytes.data(), static_cast<unsigned long>(bytes.size()))) throw ImageError(std::string("bad JPEG: ") + r.message);
    checkImageSize("JPEG", r.cinfo.image_width, r.cinfo.image_height);
    auto bmd = std::make_shared<BitmapData>(int(r.cinfo.image_width), int(r.cinfo.image_height), false, 0);
    if (!readPixels(r, reinterpret_cast<unsigned char*>(bmd->data()), bmd->stride()))
        throw ImageError(std::string("bad JPEG: ") + r.message);
    bmd->markChanged();
    return bmd;
}

}  // namespace rt::render
