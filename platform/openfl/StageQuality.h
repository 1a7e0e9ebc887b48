/*
 * Numbers the quality levels out of order (MEDIUM is 3), so never rank them by value.
 */
#pragma once

namespace openfl {

enum class StageQuality { BEST = 0, HIGH = 1, LOW = 2, MEDIUM = 3 };

}  // namespace openfl
