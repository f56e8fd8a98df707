#pragma once
// A 4x4 single-precision matrix, column-major as GL keeps it. Every operation rounds the way
// GL's fixed-function pipeline rounds it (products summed in the same order, an angle turned
// into radians in double and its sine taken in single precision), so a vertex transformed
// here lands on the very pixel GL would have put it on.

class VtGraphicMatrix {
  public:
    enum Axis { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };

    // The identity.
    VtGraphicMatrix();
    static VtGraphicMatrix Ortho(float left, float right, float bottom, float top, float nearVal, float farVal);

    void Translate(float x, float y, float z);
    void Scale(float x, float y, float z);
    // Turns about one axis as a turn about that unit axis does in GL (positive angles counter-clockwise).
    void Rotate(float degrees, Axis axis);

    VtGraphicMatrix operator*(const VtGraphicMatrix& right) const;

    // The point (x, y, z, 1) transformed: x, y, z and w.
    void TransformPoint(float x, float y, float z, float out[4]) const;

  private:
    float& At(int row, int column) { return m_elements[column * 4 + row]; }
    float At(int row, int column) const { return m_elements[column * 4 + row]; }

    float m_elements[16];
};
