#pragma once

#include "callproxy/Marshal.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

// Rectangles and points cross a call proxy as plain objects with the fields x, y, width and
// height, so a dynamic caller (a script, a content clip) reads them by name. An empty value
// (null or undefined) reads as the zero rectangle or point.
namespace kalvo {

template <>
struct Marshal<platform::Rectangle> {
    static Value to(const platform::Rectangle& r);
    static platform::Rectangle from(const Value& v);
};

template <>
struct Marshal<platform::Point> {
    static Value to(const platform::Point& p);
    static platform::Point from(const Value& v);
};

}  // namespace kalvo
