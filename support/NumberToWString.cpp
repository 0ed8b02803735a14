/*
 * Formats numbers as fixed-point wide text padded with zeros, through one template shared by the
 * overloads.
 */
#include "NumberToWString.h"

#include <iomanip>
#include <sstream>

namespace qor {

namespace {

template <typename T>
std::wstring Format(T value, int precision, int width) {
  std::wostringstream out;
  // Precision affects floats only and width is a minimum: 3.14159 with 2 and 6 gives 003.14.
  out << std::fixed << std::setprecision(precision) << std::setw(width) << std::setfill(L'0') << value;
  return out.str();
}

}  // namespace

std::wstring NumberToWString(unsigned int value, int precision, int width) { return Format(value, precision, width); }
std::wstring NumberToWString(int value, int precision, int width) { return Format(value, precision, width); }
std::wstring NumberToWString(float value, int precision, int width) { return Format(value, precision, width); }

}  // namespace qor
