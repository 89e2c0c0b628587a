/*
 * Limits the drawing of a node's children to the shape of another node, the stencil, or to
 * everything outside it when inverted. visit() first draws the stencil into one bit of the GL
 * stencil buffer with colour writes off, then draws the children under a test of that bit and the
 * bits of enclosing clipping nodes. The nesting depth is kept in the GLRenderer. Draws are queued
 * there, so a flush must come before each change of GL state.
 */
#include "engine/render/ClippingNode.h"

#include <GLES2/gl2.h>

#include <new>

#include "engine/base/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"

namespace engine {
namespace {

constexpr int kStencilBits = 8;

// Bits of every level up to and including `depth` (0-based).
GLuint maskUpTo(int depth) { return (1u << (depth + 1)) - 1u; }

}  // namespace

ClippingNode* ClippingNode::create() { return makeAutoreleased<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new (std::nothrow) ClippingNode();
    if (node == nullptr || !node->initWithStencil(stencil)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool ClippingNode::init() { return initWithStencil(nullptr); }

bool ClippingNode::initWithStencil(Node* stencil) {
    setStencil(stencil);
    return true;
}

// While the node runs, the old stencil gets its onExit before it is replaced and the new one its
// onEnter, so the calls stay paired.
void ClippingNode::setStencil(Node* stencil) {
    if (stencil_ && isRunning()) {
        stencil_->onExit();
    }
    stencil_ = stencil;
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) {
        stencil_->onEnter();
    }
}

void ClippingNode::onExit() {
    if (stencil_) {
        stencil_->onExit();
    }
    Node::onExit();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity,
                         const Color3B& parentColor) {
    if (!isVisible()) {
        return;
    }
    if (!stencil_ || !stencil_->isVisible()) {
        // No stencil shape: nothing clips in, so only the inverted node shows its children.
        if (inverted_) {
            Node::visit(renderer, parentToWorld, parentOpacity, parentColor);
        }
        return;
    }
    auto* gl = dynamic_cast<GLRenderer*>(&renderer);
    if (gl == nullptr || !GLContext::isReady()) {
        Node::visit(renderer, parentToWorld, parentOpacity, parentColor);
        return;
    }
    const int depth = gl->getStencilDepth();
    if (depth >= kStencilBits) {
        log::warningOnce("clipping", "stencil-depth", "clipping nested too deep; drawing unclipped");
        Node::visit(renderer, parentToWorld, parentOpacity, parentColor);
        return;
    }
    // Each nesting level owns one bit: at depth 1, bit is 2 and mask is 3.
    const GLuint bit = 1u << depth;
    const GLuint mask = maskUpTo(depth);

    gl->flush();
    GLboolean wasEnabled = glIsEnabled(GL_STENCIL_TEST);
    glEnable(GL_STENCIL_TEST);
    // This level's bit: 1 where the children may show.
    glStencilMask(bit);
    // glClear obeys the stencil mask, so this resets this level's bit and leaves the bits of outer
    // levels alone.
    glClearStencil(inverted_ ? 0xff : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // GL_NEVER fails every fragment, and the fail action GL_REPLACE writes the reference: 1 in
    // this bit, or 0 when inverted.
    glStencilFunc(GL_NEVER, inverted_ ? 0 : bit, bit);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    const bool alphaTest = alphaThreshold_ < 1.0f;
    if (alphaTest) {
        gl->pushAlphaTest(alphaThreshold_);
    }
    // The stencil lives in this node's space but ignores its opacity and colour, so fading the
    // node does not change the alpha test.
    const AffineTransform world = parentToWorld.after(getNodeToParentTransform());
    stencil_->visit(renderer, world, 255, Color3B::WHITE);
    if (alphaTest) {
        gl->popAlphaTest();
    }
    gl->flush();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    glStencilMask(0);
    // At depth 1 a pixel must have both bits of mask 3 set, so nested shapes intersect.
    glStencilFunc(GL_EQUAL, mask, mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    gl->setStencilDepth(depth + 1);
    Node::visit(renderer, parentToWorld, parentOpacity, parentColor);
    gl->flush();
    gl->setStencilDepth(depth);

    if (depth == 0 || wasEnabled == GL_FALSE) {
        glDisable(GL_STENCIL_TEST);
    } else {
        // Back to the test the enclosing level had: at depth 1 that is bit 0 alone.
        const GLuint parentMask = maskUpTo(depth - 1);
        glStencilFunc(GL_EQUAL, parentMask, parentMask);
    }
    glStencilMask(0xff);
}

}  // namespace engine
