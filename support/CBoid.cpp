/*
 * Gives flocking agents their length, speed and running clock, with one further noise table added
 * at each step from base to 2D to 3D.
 */
#include "CBoid.h"

namespace qor {

// The clock drops frame time while stopped, so it must be started here for Update to count.
CBoid::CBoid() : m_length(1.0f), m_speed(1.0f) { m_clock.Start(); }
CBoid::CBoid(const CBoid& other) = default;
CBoid::~CBoid() {}
CBoid& CBoid::operator=(const CBoid& other) = default;

float CBoid::GetLength() const { return m_length; }
void CBoid::SetLength(float length) { m_length = length; }
float CBoid::GetSpeed() const { return m_speed; }
void CBoid::SetSpeed(float speed) { m_speed = speed; }
void CBoid::Update(float dt) { m_clock.Update(dt); }

CBoid2f::CBoid2f() {}
CBoid2f::CBoid2f(const CBoid2f& other) = default;
CBoid2f::~CBoid2f() {}
CBoid2f& CBoid2f::operator=(const CBoid2f& other) = default;

CBoid3f::CBoid3f() {}
CBoid3f::CBoid3f(const CBoid3f& other) = default;
CBoid3f::~CBoid3f() {}
CBoid3f& CBoid3f::operator=(const CBoid3f& other) = default;

}  // namespace qor
