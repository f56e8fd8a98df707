/*
 * Decodes a PNG into RGBA through libpng's progressive reader. Decode calls Read, which owns the
 * libpng structures, and Feed pushes the bytes in; libpng calls back OnInfo, which checks the size
 * and allocates, then OnRow for the rows. The callbacks share one Decoding, whose row count tells
 * Feed when to stop. Errors jump back to Feed, and Decode then clears the image.
 */
#include "port/graphics/PngReader.h"

#include "port/core/PlatformLog.h"

#include <algorithm>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <string>

namespace port {
namespace {

// The bytes handed to libpng at a time: reading stops at the end of the block that completes
// the last row, so nothing much past the rows is read, however far the image data goes on.
constexpr size_t kFeedBlock = 16 * 1024;

// The ancillary chunks the colour conversion reads; every other one is skipped unread.
constexpr png_byte kColourChunks[] = {'b', 'K', 'G', 'D', '\0', 'c', 'H', 'R', 'M', '\0', 'g', 'A', 'M', 'A', '\0',
                                      'i', 'C', 'C', 'P', '\0', 's', 'B', 'I', 'T', '\0', 's', 'R', 'G', 'B', '\0'};
// An entry is four letters and a zero: 30 bytes make 6 chunks.
constexpr int kColourChunkCount = sizeof kColourChunks / 5;
constexpr int kAdam7Passes = 7;

// What the progressive reader's callbacks fill in: the picture's rows, pass by pass when interlaced.
struct Decoding {
    DecodedImage* image = nullptr;
    bool interlaced = false;
    bool started = false;
    png_uint_32 rowsDue = 0;
    png_uint_32 rowsRead = 0;

    // Without `started`, the initial 0 == 0 would count as complete and Feed would hand over
    // nothing.
    bool Complete() const { return started && rowsRead == rowsDue; }
};

bool SizeAccepted(png_uint_32 width, png_uint_32 height)
{
    const png_uint_32 maxSide = static_cast<png_uint_32>(PngReader::kMaxSide);
    // Widening to 64 bits keeps the product from wrapping before it is compared.
    if (width > 0 && height > 0 && width <= maxSide && height <= maxSide &&
        static_cast<int64_t>(width) * height <= PngReader::kMaxPixels)
        return true;
    PlatformLog::Write(("PngReader : a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels is past the size limit, not decoded")
                           .c_str());
    return false;
}

// 8-bit RGBA with straight alpha in sRGB; 16-bit samples count as linear unless the picture
// says otherwise.
void ConvertToRgba(png_structp png, int colourType, int bitDepth, bool hasAlpha)
{
    // Expands palettes to RGB, low-depth grey to 8 bits and tRNS to an alpha channel, which is why
    // StartRows counts tRNS as alpha.
    png_set_expand(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    // The first call supplies the input gamma if the picture gave none; the second call below
    // keeps that and sets the output to sRGB.
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, bitDepth == 16 ? PNG_GAMMA_LINEAR : PNG_DEFAULT_sRGB);
    if (bitDepth == 16)
        png_set_scale_16(png);
    if (!hasAlpha)
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
}

png_uint_32 RowsDue(png_uint_32 width, png_uint_32 height, bool interlaced)
{
    if (!interlaced)
        return height;
    // An interlaced 8 x 8 picture has 1 + 1 + 1 + 2 + 2 + 4 + 4 = 15 rows. At 1 x 8, passes 1, 3
    // and 5 have no columns and bring no rows, leaving 1 + 1 + 2 + 4 = 8; counting them would keep
    // Complete from ever being true.
    png_uint_32 rows = 0;
    for (int pass = 0; pass < kAdam7Passes; ++pass)
        if (PNG_PASS_COLS(width, pass) > 0)
            rows += PNG_PASS_ROWS(height, pass);
    return rows;
}

bool StartRows(png_structp png, png_infop info, Decoding* decoding)
{
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    if (!SizeAccepted(width, height))
        return false;
    const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    ConvertToRgba(png, colourType, bitDepth, hasAlpha);
    // Has to follow the conversions, so that the row size tested next is the converted one.
    // PlaceRow relies on four bytes per pixel when it copies.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t{width} * 4)
        return false;
    DecodedImage* image = decoding->image;
    // Caught here because an exception must not unwind through libpng's C frames.
    try {
        image->rgba.assign(size_t{width} * height * 4, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    image->hasAlpha = hasAlpha;
    decoding->interlaced = interlace != PNG_INTERLACE_NONE;
    decoding->rowsDue = RowsDue(width, height, decoding->interlaced);
    decoding->started = true;
    return true;
}

void PlaceRow(Decoding* decoding, png_const_bytep row, png_uint_32 rowInPass, int pass)
{
    // libpng may pass a null row, and rows can still arrive from the current block after the last
    // one due.
    if (!row || decoding->Complete() || pass < 0 || pass >= kAdam7Passes)
        return;
    DecodedImage* image = decoding->image;
    const auto width = static_cast<png_uint_32>(image->width);
    const png_uint_32 y = decoding->interlaced ? PNG_ROW_FROM_PASS_ROW(rowInPass, pass) : rowInPass;
    if (y >= static_cast<png_uint_32>(image->height))
        return;
    uint8_t* line = image->rgba.data() + size_t{y} * width * 4;
    if (!decoding->interlaced) {
        std::memcpy(line, row, size_t{width} * 4);
    } else {
        // An interlaced row holds only its pass's pixels, which are spread to their real columns:
        // in pass 1, pixels 0 and 1 go to columns 4 and 12.
        const png_uint_32 columns = PNG_PASS_COLS(width, pass);
        for (png_uint_32 i = 0; i < columns; ++i)
            std::memcpy(line + size_t{PNG_COL_FROM_PASS_COL(i, pass)} * 4, row + size_t{i} * 4, 4);
    }
    ++decoding->rowsRead;
}

Decoding* DecodingOf(png_structp png)
{
    return static_cast<Decoding*>(png_get_progressive_ptr(png));
}

void OnInfo(png_structp png, png_infop info)
{
    // png_error does not return. StartRows has returned by then, so its C++ objects are destroyed
    // before the jump.
    if (!StartRows(png, info, DecodingOf(png)))
        png_error(png, "not decoded");
}

void OnRow(png_structp png, png_bytep row, png_uint_32 rowInPass, int pass)
{
    PlaceRow(DecodingOf(png), row, rowInPass, pass);
}

// libpng requires that an error handler does not return.
void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Hands the bytes over a block at a time until the last row has arrived. libpng's errors
// come back here through longjmp: nothing in this frame needs destroying.
bool Feed(png_structp png, png_infop info, const png_byte* bytes, size_t length, Decoding* decoding)
{
    // setjmp gives 0 on the direct call and 1 when OnError jumps back.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_benign_errors(png, 1);
    // The -1 applies to the ancillary chunks libpng knows, except tRNS. The colour chunks are
    // restored afterwards; in the other order they would be dropped too.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kColourChunks, kColourChunkCount);
    png_set_progressive_read_fn(png, decoding, OnInfo, OnRow, nullptr);
    // 40000 bytes go in as 16384, 16384 and 7232, unless the rows are complete sooner. Input that
    // ends early leaves rows due, and the result is false.
    for (size_t at = 0; at < length && !decoding->Complete(); at += kFeedBlock)
        png_process_data(png, info, const_cast<png_bytep>(bytes + at), std::min(kFeedBlock, length - at));
    return decoding->Complete();
}

bool Read(const void* bytes, size_t length, Decoding* decoding)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool decoded = info && Feed(png, info, static_cast<const png_byte*>(bytes), length, decoding);
    // Reached after a libpng error too, since the jump lands in Feed; a null png is accepted.
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return decoded;
}

} // namespace

bool PngReader::Decode(const void* bytes, size_t length, DecodedImage* image)
{
    *image = DecodedImage();
    if (!bytes || length == 0)
        return false;
    Decoding decoding;
    decoding.image = image;
    // A failure partway may have left a size and some rows in the image, hence the second reset.
    if (Read(bytes, length, &decoding))
        return true;
    *image = DecodedImage();
    return false;
}

} // namespace port
