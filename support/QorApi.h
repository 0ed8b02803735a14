// Marks the support-library classes and functions that libOrunaRankNet.so
// exports; everything else stays hidden inside the library. QOR_LOCAL hides a
// member of an exported class that is not part of the interface.
//
// QOR_INSIDE_LIBRARY is defined as 1 by the build of the source tree, where
// the library and its tests are built: they see every member. A program built
// against the installed library does not define it and gets 0, so it is
// declared only what the library exports, and a use of anything else fails to
// compile, not to link.
#pragma once
#ifndef QOR_INSIDE_LIBRARY
#define QOR_INSIDE_LIBRARY 0
#endif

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
