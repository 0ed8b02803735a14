// Marks the support-library classes and functions that libOrunaRankNet.so
// exports; everything else stays hidden inside the library. QOR_LOCAL hides a
// member of an exported class that is not part of the interface.
#pragma once
#define QOR_API __attribute__((visibility("default")))
#define QOR_LOCAL __attribute__((visibility("hidden")))
