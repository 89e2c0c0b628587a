#pragma once
// Where a shop number leads: 1 jewellery, 2 dress, 3 gift, 4 ritual. The
// street's fronts and the shopping popup's GO SHOPPING both open shops so.

#include "services/SceneChange.h"

namespace shopping {

inline constexpr int kShops = 4;

// The scene factory of shop `shop`, nullptr for any other number.
SceneFactoryFn shopSceneOf(int shop);

}  // namespace shopping
