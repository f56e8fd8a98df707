/*
 * Keeps a bitmap of covered pixels, one row of 64-bit words per pixel row of the box. Reset must
 * come first for each new box, since the other calls measure against it. CoverParallelogram turns
 * a shape into one pixel span per row and sets its bits through Cover, while IsAreaCovered tests a
 * rectangle through IsCovered. Both routes pass through Clip, which makes coordinates relative to
 * the box before a word is touched.
 */
#include "engine/graphics/VtCoverageMask.h"

#include <algorithm>

#include <cmath>
#include <cstddef>

namespace {

constexpr int kBitsPerWord = 64;
// Window coordinates are cut to this before they become pixel indices.
constexpr float kFarthestPixel = 1.0e6f;

// The first and the last pixel whose centre lies at or past `edge` (pixel p's centre is p + 0.5).
int FirstPixelFrom(float edge)
{
    // The clamp comes before the cast, as converting a float too large for int is undefined. An
    // edge at 2.5 gives pixel 2 and one at 2.6 gives pixel 3.
    return static_cast<int>(std::ceil(std::clamp(edge, -kFarthestPixel, kFarthestPixel) - 0.5f));
}

int LastPixelUpTo(float edge)
{
    return static_cast<int>(std::floor(std::clamp(edge, -kFarthestPixel, kFarthestPixel) - 0.5f));
}

// The bits [first, last] of a word (0 the lowest).
uint64_t BitRange(int first, int last)
{
    // Bit 63 is a case of its own because shifting a 64-bit value by 64 is undefined. For bits 2
    // to 4, upTo is 31 and clearing the low two bits leaves 28.
    const uint64_t upTo = last == kBitsPerWord - 1 ? ~uint64_t{0} : (uint64_t{1} << (last + 1)) - 1;
    return upTo & ~((uint64_t{1} << first) - 1);
}

} // namespace

void VtCoverageMask::Reset(const int box[4])
{
    std::copy(box, box + 4, m_box);
    // Rounds up to whole words, so a width of 100 takes 2 words per row.
    m_wordsPerRow = std::max(0, (box[2] + kBitsPerWord - 1) / kBitsPerWord);
    const size_t words = static_cast<size_t>(m_wordsPerRow) * static_cast<size_t>(std::max(0, box[3]));
    if (m_bits.size() < words)
        m_bits.resize(words);
    std::fill(m_bits.begin(), m_bits.begin() + static_cast<std::ptrdiff_t>(words), 0);
}

bool VtCoverageMask::Clip(int* x0, int* y0, int* x1, int* y1) const
{
    *x0 = std::max(*x0 - m_box[0], 0);
    *y0 = std::max(*y0 - m_box[1], 0);
    *x1 = std::min(*x1 - m_box[0], m_box[2] - 1);
    *y1 = std::min(*y1 - m_box[1], m_box[3] - 1);
    // A range that arrives reversed stays reversed after the cut, so it too counts as empty.
    return *x0 <= *x1 && *y0 <= *y1;
}

bool VtCoverageMask::IsAreaCovered(const float bounds[4]) const
{
    return IsCovered(FirstPixelFrom(bounds[0]) - 1, FirstPixelFrom(bounds[1]) - 1, LastPixelUpTo(bounds[2]) + 1,
                     LastPixelUpTo(bounds[3]) + 1);
}

void VtCoverageMask::CoverParallelogram(const float corners[8])
{
    float bottom = corners[1], top = corners[1];
    for (int i = 1; i < 4; ++i) {
        bottom = std::min(bottom, corners[i * 2 + 1]);
        top = std::max(top, corners[i * 2 + 1]);
    }
    const int firstRow = std::max(FirstPixelFrom(bottom), m_box[1]);
    const int lastRow = std::min(LastPixelUpTo(top), m_box[1] + m_box[3] - 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        const float y = static_cast<float>(row) + 0.5f;
        // Starting reversed lets a row that no side meets fail the test below.
        float left = kFarthestPixel, right = -kFarthestPixel;
        for (int i = 0; i < 4; ++i) {
            const float* a = corners + i * 2;
            const float* b = corners + ((i + 1) % 4) * 2;
            // A side that only ends on the centre line is skipped, because the next side starts at
            // that point and supplies it.
            if ((a[1] > y) == (b[1] > y) && a[1] != y)
                continue;
            // The side meets the row's centre line (a side along it gives its near end).
            const float x = a[1] == b[1] ? a[0] : a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1]);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        // A span between two centres covers nothing: 2.6 to 3.4 gives first pixel 3 and last pixel
        // 2, which Clip rejects.
        if (left <= right)
            Cover(FirstPixelFrom(left), row, LastPixelUpTo(right), row);
    }
}

bool VtCoverageMask::IsCovered(int x0, int y0, int x1, int y1) const
{
    if (!Clip(&x0, &y0, &x1, &y1))
        return true;
    const int firstWord = x0 / kBitsPerWord, lastWord = x1 / kBitsPerWord;
    for (int y = y0; y <= y1; ++y) {
        const uint64_t* row = m_bits.data() + static_cast<size_t>(y) * static_cast<size_t>(m_wordsPerRow);
        for (int word = firstWord; word <= lastWord; ++word) {
            // Only the end words are partial: pixels 60 to 130 need bits 60 to 63 of word 0, all
            // of word 1 and bits 0 to 2 of word 2.
            const int first = word == firstWord ? x0 % kBitsPerWord : 0;
            const int last = word == lastWord ? x1 % kBitsPerWord : kBitsPerWord - 1;
            const uint64_t wanted = BitRange(first, last);
            if ((row[word] & wanted) != wanted)
                return false;
        }
    }
    return true;
}

void VtCoverageMask::Cover(int x0, int y0, int x1, int y1)
{
    if (!Clip(&x0, &y0, &x1, &y1))
        return;
    const int firstWord = x0 / kBitsPerWord, lastWord = x1 / kBitsPerWord;
    for (int y = y0; y <= y1; ++y) {
        uint64_t* row = m_bits.data() + static_cast<size_t>(y) * static_cast<size_t>(m_wordsPerRow);
        for (int word = firstWord; word <= lastWord; ++word) {
            const int first = word == firstWord ? x0 % kBitsPerWord : 0;
            const int last = word == lastWord ? x1 % kBitsPerWord : kBitsPerWord - 1;
            row[word] |= BitRange(first, last);
        }
    }
}
