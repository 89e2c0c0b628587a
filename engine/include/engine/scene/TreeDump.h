#pragma once

#include <string>

namespace engine {

class Node;

// A stable text form of a tree, one node a line, children indented:
// class, name, tag, z, position, scale, rotation, visible, opacity, picture,
// running actions.
std::string dumpTree(const Node* root);

}  // namespace engine
