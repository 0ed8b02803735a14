// Marks the support-library classes and functions that libOrunaRankNet.so
// exports; everything else stays hidden inside the library. QOR_LOCAL hides a
// member of an exported class that is not part of the interface.
//
// QOR_INSIDE_LIBRARY is 1 in the source tree, where the library and its
// tests are built: they see every member. The copy of this header installed
// with the library has 0, so a program built against it is declared only what
// the library exports, and a use of anything else fails to compile, not to
// link.
#pragma once
#define QOR_INSIDE_LIBRARY 1

#if defined(_WIN32)
#if QOR_INSIDE_LIBRARY
#define QOR_API __declspec(dllexport)
#else
#define QOR_API __declspec(dllimport)
#endif
#define QOR_LOCAL
#else
#define QOR_API __attribute__((visibility("default")))
#define QOR_LOCAL __attribute__((visibility("hidden")))
#endif
