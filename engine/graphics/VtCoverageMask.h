#pragma once
// One bit per pixel of a window-space box: the pixels pieces drawn later paint opaque, so the
// sprite batch can leave out a piece all of whose pixels are painted over. Window coordinates
// are pixels with y up; pixel (x, y) has its centre at (x + 0.5, y + 0.5). Storage only grows.

#include <cstdint>
#include <vector>

class VtCoverageMask {
  public:
    // Uncovers every pixel and takes the box (x, y, width, height in pixels).
    void Reset(const int box[4]);
    // Whether every pixel of the box whose centre may lie in the bounds (x0, y0, x1, y1), and
    // every pixel next to one, is covered: so a piece within those bounds changes no pixel that
    // stays uncovered. Bounds with no such pixel in the box are.
    bool IsAreaCovered(const float bounds[4]) const;
    // Covers the pixels whose centres lie in the parallelogram of the corners (x, y, in order round).
    void CoverParallelogram(const float corners[8]);

  private:
    // The inclusive pixel range cut to the box, relative to its corner; false when nothing is left.
    bool Clip(int* x0, int* y0, int* x1, int* y1) const;
    bool IsCovered(int x0, int y0, int x1, int y1) const;
    void Cover(int x0, int y0, int x1, int y1);

    int m_box[4] = {0, 0, 0, 0};
    int m_wordsPerRow = 0;
    std::vector<uint64_t> m_bits;
};
