// Constants shared by the maths classes (not part of the exported interface).
#pragma once

namespace qor {

// pi / 180 as the float the vector rotations use.
constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace qor
