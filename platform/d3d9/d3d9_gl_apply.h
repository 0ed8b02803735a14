// Turning the device's recorded fixed-function state into OpenGL state just
// before a draw (the frame-buffer states reach OpenGL when they are set).
#pragma once
#include "device_state.h"

namespace d3d9 {

// Material, lights and global ambient; false when lighting is off for this
// draw (then the vertex colour, or opaque white, is the colour). Leaves the
// modelview dirty.
bool applyLighting(DeviceState& s, bool pretransformed, bool hasDiffuse);
// Texture units and their combiners from the texture stages; the cascade
// ends at the first disabled stage or the first stage without a texture.
// Returns the number of units in use.
int applyStages(DeviceState& s);
// The projection for pre-transformed (window-space) vertices; leaves the
// transforms dirty for the next transformed draw.
void applyWindowProjection(DeviceState& s);

}  // namespace d3d9
