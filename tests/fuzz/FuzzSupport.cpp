/*
 * Installs a log sink that ignores its arguments, so engine messages vanish.
 */
#include "FuzzSupport.h"

#include "engine/base/Log.h"

namespace fuzz {

void quietLog() {
    engine::log::setSink([](engine::log::Level, std::string_view, std::string_view) {});
}

}  // namespace fuzz
