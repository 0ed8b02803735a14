/*
 * Forwards the matrix work to D3DX and the scalar functions to the C library, with angles in
 * radians throughout. The two interpolations add easing by bending t through a quarter wave before
 * blending.
 */
#include "MathUtil.h"

#include <cmath>

namespace {
// Pi as a float, and the angle rounded to float before the sine is taken.
constexpr float kPi = 3.1415927f;
}  // namespace

D3DXMATRIX* MatrixIdentity(D3DXMATRIX* out) { return D3DXMatrixIdentity(out); }

D3DXMATRIX* MatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  return D3DXMatrixMultiply(out, a, b);
}

D3DXMATRIX* MatrixRotationX(D3DXMATRIX* out, float angle) { return D3DXMatrixRotationX(out, angle); }

D3DXMATRIX* MatrixRotationZ(D3DXMATRIX* out, float angle) { return D3DXMatrixRotationZ(out, angle); }

D3DXMATRIX* MatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up) {
  return D3DXMatrixLookAtLH(out, eye, at, up);
}

D3DXMATRIX* MatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf) {
  return D3DXMatrixPerspectiveFovLH(out, fovy, aspect, zn, zf);
}

D3DXMATRIX* MatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn, float zf) {
  return D3DXMatrixOrthoOffCenterLH(out, l, r, b, t, zn, zf);
}

// Fast at first, then slowing: t = 1/3 gives sin(pi / 6) = 0.5, already half way. Past t = 1 the
// result turns back towards a. The vector is built before it is stored, so out may be a or b.
D3DXVECTOR3* VecLerpSin(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float t) {
  float angle = t * 0.5f * kPi;
  float s = float(std::sin(double(angle)));
  *out = D3DXVECTOR3(a->x + (b->x - a->x) * s, a->y + (b->y - a->y) * s, a->z + (b->z - a->z) * s);
  return out;
}

// The mirror case starts slowly: half way is reached only at t = 2/3, where the cosine is 0.5.
// Past t = 1 it overshoots b.
D3DXVECTOR3* VecLerpCos(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float t) {
  float angle = t * 0.5f * kPi;
  float c = float(std::cos(double(angle)));
  *out = D3DXVECTOR3(b->x + (a->x - b->x) * c, b->y + (a->y - b->y) * c, b->z + (a->z - b->z) * c);
  return out;
}

float MathSin(float x) { return float(std::sin(double(x))); }
float MathCos(float x) { return float(std::cos(double(x))); }
// An argument outside -1 to 1 gives NaN.
float MathASin(float x) { return float(std::asin(double(x))); }
float MathATan2(float y, float x) { return float(std::atan2(double(y), double(x))); }
