/*
 * Turns submitted draw calls into plain triangles that tests can probe by point and by area.
 * RecordingRenderer appends a Call for each submission, trianglesOf resolves its indices into Tri
 * values, and coverage and area work on such lists. Both rest on the signed value from cross, but
 * neither depends on a triangle's winding.
 */
#pragma once
// Helpers shared by the drawable tests: a renderer that records what it is
// given, and coverage checks on triangle lists.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace drawables_test {

struct Call {
    engine::Texture2D* texture = nullptr;
    engine::BlendFunc blend;
    std::vector<engine::Vertex> vertices;
    std::vector<std::uint16_t> indices;
};

class RecordingRenderer : public engine::Renderer {
public:
    void drawTriangles(engine::Texture2D* texture, engine::BlendFunc blend, engine::GLProgramState*,
                       std::span<const engine::Vertex> vertices, std::span<const std::uint16_t> indices) override {
        // The spans are views of the caller's data, so the contents are copied to stay readable
        // after the call.
        calls.push_back({texture, blend, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
    }
    void drawQuad(engine::Texture2D* texture, engine::BlendFunc blend, engine::GLProgramState*,
                  const engine::Vertex (&quad)[4]) override {
        // Corners 1 and 2 form the diagonal shared by the two triangles, with 0 and 3 opposite
        // each other.
        calls.push_back({texture, blend, {quad, quad + 4}, {0, 1, 2, 2, 1, 3}});
    }
    void flush() override {}
    std::vector<Call> calls;
};

struct Tri {
    engine::Vec2 a, b, c;
};

// Twice the signed area of o, a, b: (0,0), (1,0), (0,1) gives 1, and swapping a and b gives -1.
inline float cross(engine::Vec2 o, engine::Vec2 a, engine::Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

inline bool contains(const Tri& t, engine::Vec2 p) {
    const float d1 = cross(t.a, t.b, p), d2 = cross(t.b, t.c, p), d3 = cross(t.c, t.a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    // Mixed signs put p outside; a zero, from a point on an edge, agrees with either sign.
    return !(neg && pos);
}

// How many triangles hold p (edges included).
inline int coverage(const std::vector<Tri>& tris, engine::Vec2 p) {
    int n = 0;
    for (const Tri& t : tris) {
        n += contains(t, p) ? 1 : 0;
    }
    return n;
}

inline float area(const std::vector<Tri>& tris) {
    float sum = 0;
    for (const Tri& t : tris) {
        sum += std::abs(cross(t.a, t.b, t.c)) * 0.5f;
    }
    return sum;
}

inline std::vector<Tri> trianglesOf(const Call& call) {
    std::vector<Tri> out;
    // Written as i + 2 < size so that an empty list does not wrap the unsigned size around.
    for (std::size_t i = 0; i + 2 < call.indices.size(); i += 3) {
        out.push_back({call.vertices[call.indices[i]].position, call.vertices[call.indices[i + 1]].position,
                       call.vertices[call.indices[i + 2]].position});
    }
    return out;
}

}  // namespace drawables_test
