/*
 * Formats a ray as text by joining its vectors' own ToString results.
 */
#include "engine/math/Ray.h"

namespace sky {

std::string Ray::ToString() const { return "Origin: " + origin.ToString() + ", Dir: " + direction.ToString(); }

} // namespace sky
