#pragma once
// The one rule for links the engine will fetch or open.

#include <string_view>

namespace engine {

// "http://" or "https://" (scheme in any case) with a non-empty host, and no
// spaces or control characters.
bool isWebUrl(std::string_view url);

}  // namespace engine
