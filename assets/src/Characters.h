// The two drawn characters, Oruna and Mireva, on one simple rig: joint
// angles and expressions make each animation frame, the same design every time.
#pragma once
#include <cairo.h>

enum class Eyes { Open, Closed, Swirl, Fierce, Wink };
enum class Mouth { Smile, Oh, Grit, Laugh, Wavy };

// Angles in degrees; a limb angle of 0 points straight down, +90 to screen
// right, 180 straight up. A = the limb on the viewer's left, B = on the right.
struct Pose {
  double rootX = 0, rootY = 0;  // hip offset; +y is down
  double lean = 0;              // torso rotation about the hip, clockwise
  double headTilt = 0;
  double armA[2] = {-18, -8}, armB[2] = {18, 8};  // upper arm, forearm
  double legA[2] = {-6, -3}, legB[2] = {6, 3};    // thigh, shin
  bool armAFront = false, armBFront = false;
  double hairSwing = 0;   // hair ends trail by this angle (+: toward screen right)
  double skirtSwing = 0;  // hem shift (+: toward screen right)
  Eyes eyes = Eyes::Open;
  Mouth mouth = Mouth::Smile;
  double lookX = 0;              // iris shift, -1..1
  int knivesA = 0, knivesB = 0;  // knives held in each hand (Mireva)
  bool dizzy = false;            // stars circling the head
  bool sweat = false;
  bool blush = false;
};

// Draws the character with its feet centred on (x, groundY), scaled; when
// mirror is set the whole figure is flipped left to right.
void DrawOruna(cairo_t* cr, const Pose& pose, double x, double groundY, double scale, bool mirror = false);
void DrawMireva(cairo_t* cr, const Pose& pose, double x, double groundY, double scale, bool mirror = false);
// Oruna's head and shoulders only (the result portrait).
void DrawOrunaBust(cairo_t* cr, double cx, double cy, double scale);

// The animation frames the game shows: Oruna's 12 poses and Mireva's 12 frames.
Pose OrunaPose(int index);   // 1..12, as "oruna1_<index>.bmp"
Pose MirevaPose(int index);  // 1..12, as "Mireva_1_<index>.bmp"
bool OrunaMirrored(int index);
bool MirevaMirrored(int index);
