#pragma once
#include <optional>

#include "flixel/FlxColor.h"
#include "flixel/FlxG.h"
#include "flixel/FlxPoint.h"

namespace flixel {

// A closed range to draw values from; min may lie above max.
template <class T>
struct FlxBounds {
  T min{};
  T max{};

  // A missing max equals min.
  FlxBounds& set(T newMin, std::optional<T> newMax = std::nullopt) {
    min = newMin;
    max = newMax.value_or(newMin);
    return *this;
  }
};

// Values between two bounds, every draw through FlxG::random. Equal bounds give that
// value without a draw; a colour is a point on the straight line between the two.
inline double drawBetween(double a, double b) { return a == b ? a : FlxG::random.randomFloat(a, b); }
inline double drawFrom(const FlxBounds<double>& bounds) { return drawBetween(bounds.min, bounds.max); }
inline FlxPoint drawFrom(const FlxBounds<FlxPoint>& bounds) {
  return {drawBetween(bounds.min.x, bounds.max.x), drawBetween(bounds.min.y, bounds.max.y)};
}
inline FlxColor drawFrom(const FlxBounds<FlxColor>& bounds) {
  if (bounds.min == bounds.max) return bounds.min;
  return FlxColor::interpolate(bounds.min, bounds.max, FlxG::random.randomFloat(0, 1));
}

// Straight-line blends, `percent` 0 giving `from` and 1 giving `to`.
inline double blend(double from, double to, double percent) { return from + (to - from) * percent; }
inline FlxPoint blend(const FlxPoint& from, const FlxPoint& to, double percent) {
  return {blend(from.x, to.x, percent), blend(from.y, to.y, percent)};
}
inline FlxColor blend(FlxColor from, FlxColor to, double percent) { return FlxColor::interpolate(from, to, percent); }

// What one particle goes through: `start` at its birth, `end` at the end of its life,
// in a straight line over the life. `active` is false when there is nothing to blend.
template <class T>
struct FlxRange {
  T start{};
  T end{};
  bool active = false;

  void set(T newStart, T newEnd) {
    start = newStart;
    end = newEnd;
    active = !(newStart == newEnd);
  }
  T at(double percent) const { return active ? blend(start, end, percent) : start; }
};

// The bounds an emitter draws a particle's start and end values from. When the end is
// left out (`hasEnd` false) each particle keeps the value drawn for its start, so a
// particle given a spin from 50 to 400 keeps its own spin for its whole life.
template <class T>
struct FlxRangeBounds {
  constexpr FlxRangeBounds() = default;
  constexpr FlxRangeBounds(T startMin, T startMax) : start{startMin, startMax}, end{startMin, startMax} {}

  // A missing max equals its min; a missing end equals the start.
  FlxRangeBounds& set(T startMin, std::optional<T> startMax = std::nullopt, std::optional<T> endMin = std::nullopt,
                      std::optional<T> endMax = std::nullopt) {
    start.set(startMin, startMax);
    hasEnd = endMin.has_value();
    if (hasEnd) {
      end.set(*endMin, endMax);
    } else {
      end = start;
    }
    return *this;
  }
  // One particle's start and end.
  FlxRange<T> draw() const {
    FlxRange<T> range;
    const T first = drawFrom(start);
    range.set(first, hasEnd ? drawFrom(end) : first);
    return range;
  }

  FlxBounds<T> start;
  FlxBounds<T> end;
  bool hasEnd = false;
};

// The same for points, set coordinate by coordinate:
// set(startMinX, startMinY, startMaxX, startMaxY, endMinX, endMinY, endMaxX, endMaxY).
// A missing max coordinate equals the min one; a missing end y equals the start y;
// a missing end equals the start. So set(0, -20) is (0, -20) throughout, and
// set(ax, -25, 4) starts from (ax, -25) to (4, -25).
struct FlxPointRangeBounds : FlxRangeBounds<FlxPoint> {
  using FlxRangeBounds<FlxPoint>::FlxRangeBounds;

  FlxPointRangeBounds& set(double startMinX, double startMinY, std::optional<double> startMaxX = std::nullopt,
                           std::optional<double> startMaxY = std::nullopt, std::optional<double> endMinX = std::nullopt,
                           std::optional<double> endMinY = std::nullopt, std::optional<double> endMaxX = std::nullopt,
                           std::optional<double> endMaxY = std::nullopt) {
    const FlxPoint startMin(startMinX, startMinY);
    const FlxPoint startMax(startMaxX.value_or(startMinX), startMaxY.value_or(startMinY));
    if (!endMinX) {
      FlxRangeBounds<FlxPoint>::set(startMin, startMax);
      return *this;
    }
    const FlxPoint endMin(*endMinX, endMinY.value_or(startMinY));
    FlxRangeBounds<FlxPoint>::set(startMin, startMax, endMin,
                                  FlxPoint(endMaxX.value_or(endMin.x), endMaxY.value_or(endMin.y)));
    return *this;
  }
};

}  // namespace flixel
