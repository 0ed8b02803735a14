// D3DX maths: vectors, colours and 4x4 matrices in the Direct3D layout (row
// vectors, translation in the fourth row, left-handed, clip z from 0 to 1).
#pragma once
#include "d3d9types.h"

// Supplies the vector, colour and matrix values used for Direct3D transforms. The vector, colour
// and matrix types that derive from the plain Direct3D structures add constructors and operators
// but no data, so they convert to and from those structures freely. Small vector operators are
// inline, while matrix products and the builders are functions that take their result's address
// first.
#define D3DX_PI 3.141592654f

struct D3DXVECTOR2 {
  float x, y;
  // Leaves x and y unset in a plain declaration; empty braces, as in D3DXVECTOR2 v{}, give zeros.
  D3DXVECTOR2() = default;
  D3DXVECTOR2(float x_, float y_) : x(x_), y(y_) {}
};

struct D3DXVECTOR3 : public D3DVECTOR {
  D3DXVECTOR3() = default;
  D3DXVECTOR3(float x_, float y_, float z_) : D3DVECTOR{x_, y_, z_} {}
  // Implicit on purpose of use: a plain D3DVECTOR can stand wherever a const D3DXVECTOR3& is
  // expected, including the right side of the operators below.
  D3DXVECTOR3(const D3DVECTOR& v) : D3DVECTOR(v) {}
  D3DXVECTOR3 operator+(const D3DXVECTOR3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  D3DXVECTOR3 operator-(const D3DXVECTOR3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  D3DXVECTOR3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // Divides each component without testing s, so s must be non-zero for a finite result.
  D3DXVECTOR3 operator/(float s) const { return {x / s, y / s, z / s}; }
  D3DXVECTOR3 operator-() const { return {-x, -y, -z}; }
  D3DXVECTOR3& operator+=(const D3DXVECTOR3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  D3DXVECTOR3& operator-=(const D3DXVECTOR3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  D3DXVECTOR3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  // Exact comparison with no tolerance: values that differ only by rounding are unequal, and a
  // vector holding a NaN is unequal even to itself.
  bool operator==(const D3DXVECTOR3& o) const { return x == o.x && y == o.y && z == o.z; }
  bool operator!=(const D3DXVECTOR3& o) const { return !(*this == o); }
};
// A member operator needs the vector on the left, so this free function allows 2.0f * v as well.
inline D3DXVECTOR3 operator*(float s, const D3DXVECTOR3& v) { return v * s; }

struct D3DXVECTOR4 {
  float x, y, z, w;
  D3DXVECTOR4() = default;
  D3DXVECTOR4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
};

struct D3DXCOLOR : public D3DCOLORVALUE {
  D3DXCOLOR() = default;
  D3DXCOLOR(float r_, float g_, float b_, float a_) : D3DCOLORVALUE{r_, g_, b_, a_} {}
  D3DXCOLOR(const D3DCOLORVALUE& c) : D3DCOLORVALUE(c) {}
};

struct D3DXMATRIX : public D3DMATRIX {
  D3DXMATRIX() = default;
  D3DXMATRIX(const D3DMATRIX& m_) : D3DMATRIX(m_) {}
  // Arguments run row by row, so with row vectors a translation goes in m41, m42 and m43.
  D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
             float m32, float m33, float m34, float m41, float m42, float m43, float m44);
  // Indices count from zero, unlike the element names: (3, 0) is m41. Neither index is checked, so
  // both must stay within 0 to 3.
  float& operator()(unsigned row, unsigned col) { return m[row][col]; }
  float operator()(unsigned row, unsigned col) const { return m[row][col]; }
  D3DXMATRIX operator*(const D3DXMATRIX& o) const;
  D3DXMATRIX& operator*=(const D3DXMATRIX& o);
  bool operator==(const D3DXMATRIX& o) const;
  bool operator!=(const D3DXMATRIX& o) const { return !(*this == o); }
};

typedef D3DXMATRIX* LPD3DXMATRIX;
typedef D3DXVECTOR3* LPD3DXVECTOR3;

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);
// out = a x b: a's transform is applied first. out may alias a or b.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
// Angles are in radians. With row vectors, a turn of D3DX_PI / 2 about Z takes (1, 0, 0) to (0, 1,
// 0).
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
// The eye and target must differ, and up must not be parallel to the line between them, or the
// view axes are undefined.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up);
// The vertical field of view is in radians and aspect is width over height. Depth zn maps to 0 and
// zf to 1 after the divide by w, so the two must differ.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf);
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn, float zf);

float D3DXVec3Length(const D3DXVECTOR3* v);
float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
// A zero vector normalises to zero.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v);
// The point (v, 1) through m, divided by the resulting w.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
