#pragma once
// Draws triangles in design coordinates on the current GL target, batching
// neighbours that share a texture, a blend state and a program state.

#include <cstdint>
#include <span>

#include "engine/base/Geometry.h"

namespace engine {

class Texture2D;
class GLProgramState;

struct BlendFunc {
    std::uint32_t src = 1;       // GL_ONE
    std::uint32_t dst = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
    bool operator==(const BlendFunc&) const = default;
    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
    static const BlendFunc DISABLE;
};

struct Tex2F {
    float u = 0.0f;
    float v = 0.0f;
};

// One vertex: position in design points (world space), colour, texture coordinate.
struct Vertex {
    Vec2 position;
    Color4B color;
    Tex2F texCoord;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // `texture` may be nullptr for plain colour. Vertices are in world
    // (design) space; colours premultiplied when the blend expects it.
    virtual void drawTriangles(Texture2D* texture, BlendFunc blend, GLProgramState* state,
                               std::span<const Vertex> vertices, std::span<const std::uint16_t> indices) = 0;
    // Four corners: bottom left, bottom right, top left, top right.
    virtual void drawQuad(Texture2D* texture, BlendFunc blend, GLProgramState* state, const Vertex (&quad)[4]) = 0;
    // Sends what is batched.
    virtual void flush() = 0;
};

}  // namespace engine
