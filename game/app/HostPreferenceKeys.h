#pragma once
// The preferences the game and the host activity share: on a phone they live
// in the activity's store, which both sides read and write.

#include <functional>
#include <set>
#include <string>

std::set<std::string, std::less<>> hostSharedPreferenceKeys();
