/*
 * Copies part of the GL surface into an InkPicture and measures the ink in it by pixel brightness.
 * ReadRegion makes the picture, and the measuring functions reach its pixels through At, whose
 * bounds check lets them step outside it. Slant builds on FindInkInColumns and then averages ink
 * positions in the bands it found. TextSamples stands apart: it holds copies of pictures and
 * decides in its destructor whether to write them out.
 */
#include "tests/support/render/TextInk.h"

#include "port/graphics/PngWriter.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace testsupport {

namespace {

constexpr int kStrongInk = 160;

int Strength(const Rgba& pixel)
{
    return std::max({pixel.r, pixel.g, pixel.b});
}

// Takes columns [left, right) but rows top to bottom inclusive, to match InkBounds. Without ink it
// returns 0.0, the same value as ink in column 0 only.
double MeanInkX(const InkPicture& picture, int left, int right, int top, int bottom)
{
    double sum = 0.0;
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x < right; ++x)
            if (picture.IsInked(x, y)) {
                sum += x;
                ++count;
            }
    return count ? sum / count : 0.0;
}

} // namespace

Rgba InkPicture::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return Rgba();
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
}

bool InkPicture::IsInked(int x, int y, int threshold) const
{
    // Strictly greater: at the default threshold a brightest channel of 40 is blank and 41 is ink.
    return Strength(At(x, y)) > threshold;
}

InkPicture ReadRegion(const GlTestContext& gl, int x, int y, int width, int height)
{
    const std::vector<uint8_t> all = gl.ReadPixels();
    InkPicture picture;
    picture.width = width;
    picture.height = height;
    // Pixels of the region that fall outside the surface are skipped below and keep these zeros,
    // so they count as blank.
    picture.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const int sx = x + column, sy = y + row;
            if (sx < 0 || sy < 0 || sx >= gl.PixelWidth() || sy >= gl.PixelHeight())
                continue;
            std::copy_n(&all[(static_cast<size_t>(sy) * gl.PixelWidth() + sx) * 4], 4,
                        &picture.rgba[(static_cast<size_t>(row) * width + column) * 4]);
        }
    return picture;
}

InkBounds FindInk(const InkPicture& picture, int threshold)
{
    return FindInkInColumns(picture, 0, picture.width, threshold);
}

InkBounds FindInkInColumns(const InkPicture& picture, int left, int right, int threshold)
{
    InkBounds bounds;
    for (int y = 0; y < picture.height; ++y)
        for (int x = std::max(left, 0); x < std::min(right, picture.width); ++x) {
            if (!picture.IsInked(x, y, threshold))
                continue;
            bounds.left = bounds.empty ? x : std::min(bounds.left, x);
            bounds.right = bounds.empty ? x : std::max(bounds.right, x);
            // Rows are scanned downwards, so the first inked row fixes the top and the latest one
            // is the bottom. Columns restart on each row and need min and max.
            bounds.top = bounds.empty ? y : bounds.top;
            bounds.bottom = y;
            bounds.empty = false;
        }
    return bounds;
}

int InkRowCount(const InkPicture& picture, int threshold)
{
    int runs = 0;
    bool previous = false;
    for (int y = 0; y < picture.height; ++y) {
        bool inked = false;
        for (int x = 0; x < picture.width && !inked; ++x)
            inked = picture.IsInked(x, y, threshold);
        // Counts only the step from blank to inked. Rows blank, ink, ink, blank, ink give 2; a
        // single blank row is enough to split a run.
        if (inked && !previous)
            ++runs;
        previous = inked;
    }
    return runs;
}

Rgba DominantInk(const InkPicture& picture, int left, int right)
{
    if (right < 0)
        right = picture.width;
    long sum[3] = {};
    long count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = std::max(left, 0); x < std::min(right, picture.width); ++x) {
            const Rgba pixel = picture.At(x, y);
            // Leaves out dim pixels, such as edges blended into the black background, which would
            // darken the mean. Unlike in IsInked, a value equal to the limit counts.
            if (Strength(pixel) < kStrongInk)
                continue;
            sum[0] += pixel.r;
            sum[1] += pixel.g;
            sum[2] += pixel.b;
            ++count;
        }
    if (count == 0)
        return Rgba();
    return Rgba{static_cast<uint8_t>(sum[0] / count), static_cast<uint8_t>(sum[1] / count),
                static_cast<uint8_t>(sum[2] / count), 255};
}

double Slant(const InkPicture& picture, int left, int right)
{
    const InkBounds bounds = FindInkInColumns(picture, left, right);
    if (bounds.empty)
        return 0.0;
    // At least one row, so that ink under four rows high still has a band at each end. A height of
    // 10 gives 2: the top two rows against the bottom two.
    const int quarter = std::max(1, bounds.Height() / 4);
    return MeanInkX(picture, left, right, bounds.top, bounds.top + quarter - 1) -
           MeanInkX(picture, left, right, bounds.bottom - quarter + 1, bounds.bottom);
}

bool InkIsSubset(const InkPicture& inner, const InkPicture& outer, int threshold)
{
    for (int y = 0; y < inner.height; ++y)
        for (int x = 0; x < inner.width; ++x)
            if (inner.IsInked(x, y, threshold) && !outer.IsInked(x, y, threshold / 2))
                return false;
    return true;
}

TextSamples::~TextSamples()
{
    const char* folder = std::getenv("GLIMMERFOLK_TEST_OUTPUT");
    // The failure state is read on destruction, so the object has to be destroyed while its test
    // is still running. Either condition also needs the output folder to be set and not empty.
    const bool wanted = ::testing::Test::HasFailure() || std::getenv("GLIMMERFOLK_TEXT_SAMPLES");
    if (!wanted || !folder || !*folder)
        return;
    // The error_code overload reports a failure without throwing, which matters inside a
    // destructor.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string stem = test ? std::string(test->test_suite_name()) + "." + test->name() : "text";
    for (const auto& sample : m_samples)
        port::PngWriter::Write(std::string(folder) + "/" + stem + "-" + sample.first + ".png", sample.second.width,
                               sample.second.height, sample.second.rgba);
}

void TextSamples::Keep(const std::string& name, const InkPicture& picture)
{
    // The running number keeps names apart that become equal below: "a b" and "a_b" are stored as
    // "0-a_b" and "1-a_b".
    std::string fileName = std::to_string(m_samples.size()) + "-";
    for (char c : name)
        fileName += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    m_samples.emplace_back(fileName, picture);
}

} // namespace testsupport
