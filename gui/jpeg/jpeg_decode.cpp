#include "jpeg_decode.h"

#include <climits>
#include <csetjmp>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE
#include <new>

#include <jpeglib.h>

namespace pictures {
namespace {

// libjpeg's default error handler ends the process; this one jumps back to the step that called
// into libjpeg, which then gives up.
struct ErrorManager {
    jpeg_error_mgr pub;  // first, so libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf escape;
};

[[noreturn]] void escapeOnError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->escape, 1);
}

// libjpeg reports damaged data (a truncated file among it) as a warning and makes up the missing
// pixels; a damaged picture is refused instead.
void refuseWarnings(j_common_ptr cinfo, int msgLevel) {
    if (msgLevel < 0) {
        escapeOnError(cinfo);
    }
}

void stayQuiet(j_common_ptr) {}

// libjpeg's own working memory for a picture of the largest size: a multi-scan picture keeps all
// its coefficients (2 bytes each, up to three full-size components), a few MB at kMaxJpegSide.
// Past the cap libjpeg fails instead of allocating, should a header get past the size test.
constexpr long kMaxLibjpegMemory = 16L * 1024 * 1024;

// Each step that calls into libjpeg sets its own return point and holds no object with a
// destructor, so the jump skips only libjpeg's own frames.

bool startDecompress(jpeg_decompress_struct& cinfo, ErrorManager& err, const uint8_t* data,
                     size_t size) {
    if (setjmp(err.escape)) {
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxLibjpegMemory;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    // Before jpeg_start_decompress, which allocates for the whole picture.
    if (cinfo.image_width > static_cast<JDIMENSION>(kMaxJpegSide) ||
        cinfo.image_height > static_cast<JDIMENSION>(kMaxJpegSide)) {
        return false;
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    return cinfo.output_components == 3 && cinfo.output_width > 0 && cinfo.output_height > 0;
}

// Reads the next row as RGB into rgb; false at a failure or when libjpeg delivers no row.
bool readRow(jpeg_decompress_struct& cinfo, ErrorManager& err, JSAMPLE* rgb) {
    if (setjmp(err.escape)) {
        return false;
    }
    JSAMPROW row = rgb;
    return jpeg_read_scanlines(&cinfo, &row, 1) == 1;
}

bool finishDecompress(jpeg_decompress_struct& cinfo, ErrorManager& err) {
    if (setjmp(err.escape)) {
        return false;
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

void appendBgraRow(const JSAMPLE* rgb, size_t width, std::vector<uint8_t>& bgra) {
    const size_t start = bgra.size();
    bgra.resize(start + width * 4);
    uint8_t* out = bgra.data() + start;
    for (size_t x = 0; x < width; ++x, rgb += 3, out += 4) {
        out[0] = rgb[2];
        out[1] = rgb[1];
        out[2] = rgb[0];
        out[3] = 0xFF;
    }
}

// The rows, decoded one after another; the pixels grow with the rows actually decoded.
bool readPixels(jpeg_decompress_struct& cinfo, ErrorManager& err, Image& image) {
    const size_t width = cinfo.output_width;
    std::vector<JSAMPLE> rgb(width * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        if (!readRow(cinfo, err, rgb.data())) {
            return false;
        }
        appendBgraRow(rgb.data(), width, image.bgra);
    }
    return finishDecompress(cinfo, err);
}

}  // namespace

bool decodeJpeg(const uint8_t* data, size_t size, Image& out) {
    out = Image{};
    if (data == nullptr || size == 0 || size > ULONG_MAX) {  // jpeg_mem_src takes an unsigned long
        return false;
    }
    jpeg_decompress_struct cinfo{};  // zeroed, so destroying it is safe whatever step failed
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = escapeOnError;
    err.pub.emit_message = refuseWarnings;
    err.pub.output_message = stayQuiet;

    Image image;
    bool ok = startDecompress(cinfo, err, data, size);
    if (ok) {
        image.width = static_cast<int>(cinfo.output_width);
        image.height = static_cast<int>(cinfo.output_height);
        try {
            ok = readPixels(cinfo, err, image);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    jpeg_destroy_decompress(&cinfo);
    if (ok) {
        out = std::move(image);
    }
    return ok;
}

}  // namespace pictures
