// Marks the support-library classes and functions that libOrunaRankNet.so
// exports; everything else stays hidden inside the library.
#pragma once
#define QOR_API __attribute__((visibility("default")))
