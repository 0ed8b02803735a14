// Number formatting for attributes: fixed notation, the given precision and
// width, '0' as fill.
#pragma once
#include <string>

namespace qor {

std::wstring NumberToWString(unsigned int value, int precision, int width);
std::wstring NumberToWString(int value, int precision, int width);
std::wstring NumberToWString(float value, int precision, int width);

}  // namespace qor
