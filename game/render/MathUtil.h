// Matrix helpers over D3DX, eased interpolation of 3-vectors, and float
// wrappers of the C maths library. Each matrix and vector helper returns
// its output argument.
#pragma once
#include <d3dx9math.h>

D3DXMATRIX* MatrixIdentity(D3DXMATRIX* out);
// out = a x b: a is applied first.
D3DXMATRIX* MatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
D3DXMATRIX* MatrixRotationX(D3DXMATRIX* out, float angle);
D3DXMATRIX* MatrixRotationZ(D3DXMATRIX* out, float angle);
D3DXMATRIX* MatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up);
D3DXMATRIX* MatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf);
D3DXMATRIX* MatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn, float zf);

// Eases out: out = a + (b - a) * sin(t * pi / 2). t is not clamped.
D3DXVECTOR3* VecLerpSin(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float t);
// Eases in: out = b + (a - b) * cos(t * pi / 2). t is not clamped.
D3DXVECTOR3* VecLerpCos(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float t);

// The C library's functions in double precision, rounded to float.
float MathSin(float x);
float MathCos(float x);
float MathASin(float x);
float MathATan2(float y, float x);
