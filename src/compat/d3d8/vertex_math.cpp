#include "compat/d3d8/vertex_math.h"

namespace compat::d3d8::pipeline {

D3DMATRIX MultiplyMatrices(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX product{};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.m[row][k] * b.m[k][column];
      product.m[row][column] = sum;
    }
  }
  return product;
}

D3DMATRIX TransposeMatrix(const D3DMATRIX& m) {
  D3DMATRIX transposed{};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) transposed.m[row][column] = m.m[column][row];
  }
  return transposed;
}

// Cofactor expansion through the 2 x 2 minors of the top and bottom row pairs. Worked in
// double: it runs once per draw, and the normal matrix of a small-scaled world is then exact
// enough that the lighting does not drift.
std::optional<D3DMATRIX> InvertMatrix(const D3DMATRIX& m, float* determinantOut) {
  double a[4][4];
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) a[row][column] = m.m[row][column];
  }
  // Minors of rows 0-1 (s) and rows 2-3 (c) over the column pairs 01 02 03 12 13 23.
  const double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  const double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
  const double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
  const double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  const double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
  const double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
  const double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  const double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  const double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  const double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  const double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  const double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];

  const double determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  if (determinantOut) *determinantOut = static_cast<float>(determinant);
  if (determinant == 0.0 || !std::isfinite(determinant)) return std::nullopt;
  const double k = 1.0 / determinant;

  const double inverse[4][4] = {
      {(a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k,
       (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k,
       (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k,
       (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k},
      {(-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k,
       (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k,
       (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k,
       (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k},
      {(a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k,
       (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k,
       (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k,
       (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k},
      {(-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k,
       (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k,
       (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k,
       (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k},
  };
  D3DMATRIX result{};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      result.m[row][column] = static_cast<float>(inverse[row][column]);
    }
  }
  return result;
}

}  // namespace compat::d3d8::pipeline
