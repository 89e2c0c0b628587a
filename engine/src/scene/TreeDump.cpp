/*
 * Writes a node tree as text, one line per node, parents before children and two spaces of indent
 * per level. Rotation, name, tag, picture and actions appear only when set.
 */
#include "engine/scene/TreeDump.h"

#include <cstdio>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// Two decimals hide tiny float differences, so equal trees give equal text.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    std::string s(buf);
    // A small negative such as -0.001 rounds to "-0.00", which would differ from a true zero.
    if (s == "-0.00") {
        s = "0.00";
    }
    return s;
}

void dumpNode(const Node* node, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += node->getDescription();
    if (!node->getName().empty()) {
        out += " name=" + node->getName();
    }
    if (node->getTag() != Node::INVALID_TAG) {
        out += " tag=" + std::to_string(node->getTag());
    }
    out += " z=" + std::to_string(node->getLocalZOrder());
    out += " pos=(" + number(node->getPositionX()) + "," + number(node->getPositionY()) + ")";
    out += " scale=(" + number(node->getScaleX()) + "," + number(node->getScaleY()) + ")";
    if (node->getRotation() != 0.0f) {
        out += " rot=" + number(node->getRotation());
    }
    out += node->isVisible() ? " visible" : " hidden";
    out += " opacity=" + std::to_string(node->getOpacity());
    if (const std::string pic = node->getPictureName(); !pic.empty()) {
        out += " picture=" + pic;
    }
    if (const std::size_t n = node->getNumberOfRunningActions(); n > 0) {
        out += " actions=" + std::to_string(n);
    }
    out += '\n';
    // getChildren sorts first, so siblings appear by z, then arrival, not in the order they were
    // added.
    for (const Node* child : node->getChildren()) {
        dumpNode(child, depth + 1, out);
    }
}

}  // namespace

std::string dumpTree(const Node* root) {
    std::string out;
    if (root != nullptr) {
        dumpNode(root, 0, out);
    }
    return out;
}

}  // namespace engine
