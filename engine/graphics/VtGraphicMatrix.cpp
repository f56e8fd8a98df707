/*
 * Builds 4x4 transforms on the CPU and applies them to points. Translate, Scale and Rotate
 * multiply a new transform onto the right of the matrix in place, so the one added last acts first
 * on the point TransformPoint is given. Ortho stands apart: it returns a fresh projection and
 * takes nothing from an existing matrix.
 */
#include "engine/graphics/VtGraphicMatrix.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

VtGraphicMatrix::VtGraphicMatrix() : m_elements{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

// Maps the box between the bounds onto -1..1 on each axis. Opposite bounds must differ, since
// their difference is the divisor. With left 0 and right 320, x = 320 gives 2 / 320 * 320 - 1 = 1.
VtGraphicMatrix VtGraphicMatrix::Ortho(float left, float right, float bottom, float top, float nearVal, float farVal)
{
    VtGraphicMatrix m;
    m.At(0, 0) = 2.0f / (right - left);
    m.At(0, 3) = -(right + left) / (right - left);
    m.At(1, 1) = 2.0f / (top - bottom);
    m.At(1, 3) = -(top + bottom) / (top - bottom);
    m.At(2, 2) = -2.0f / (farVal - nearVal);
    m.At(2, 3) = -(farVal + nearVal) / (farVal - nearVal);
    return m;
}

void VtGraphicMatrix::Translate(float x, float y, float z)
{
    // Multiplying by a translation changes only the last column, so no temporary matrix is needed.
    // After a scale by 2, moving x by 3 stores 2 * 3 = 6.
    for (int row = 0; row < 4; ++row)
        At(row, 3) = At(row, 0) * x + At(row, 1) * y + At(row, 2) * z + At(row, 3);
}

void VtGraphicMatrix::Scale(float x, float y, float z)
{
    for (int row = 0; row < 4; ++row) {
        At(row, 0) *= x;
        At(row, 1) *= y;
        At(row, 2) *= z;
    }
}

void VtGraphicMatrix::Rotate(float degrees, Axis axis)
{
    const float radians = static_cast<float>(degrees * kPi / 180.0);
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    // The two axes of the plane the turn moves points in.
    const int first = axis == kAxisX ? 1 : 0;
    const int second = axis == kAxisZ ? 1 : 2;
    VtGraphicMatrix turn;
    turn.At(first, first) = c;
    turn.At(second, second) = c;
    // A turn about y runs from z to x, the others from their first axis to their second.
    const float sign = axis == kAxisY ? -1.0f : 1.0f;
    // A 90 degree turn about z has s = 1, so (1, 0) goes to (0, 1).
    turn.At(first, second) = -sign * s;
    turn.At(second, first) = sign * s;
    *this = *this * turn;
}

VtGraphicMatrix VtGraphicMatrix::operator*(const VtGraphicMatrix& right) const
{
    VtGraphicMatrix product;
    for (int row = 0; row < 4; ++row) {
        const float a0 = At(row, 0), a1 = At(row, 1), a2 = At(row, 2), a3 = At(row, 3);
        for (int column = 0; column < 4; ++column)
            product.At(row, column) = a0 * right.At(0, column) + a1 * right.At(1, column) + a2 * right.At(2, column) +
                                      a3 * right.At(3, column);
    }
    return product;
}

void VtGraphicMatrix::TransformPoint(float x, float y, float z, float out[4]) const
{
    const float w = 1.0f;
    for (int row = 0; row < 4; ++row)
        out[row] = At(row, 0) * x + At(row, 1) * y + At(row, 2) * z + At(row, 3) * w;
}
