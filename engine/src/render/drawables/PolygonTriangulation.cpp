#include "render/drawables/PolygonTriangulation.h"

#include <algorithm>
#include <numeric>

namespace engine::drawables {
namespace {

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Counter-clockwise a, b, c; points on an edge count as inside so that an
    // ear touching another vertex is refused.
    return cross(a, b, p) >= 0.0f && cross(b, c, p) >= 0.0f && cross(c, a, p) >= 0.0f;
}

}  // namespace

std::vector<std::array<std::size_t, 3>> triangulatePolygon(const std::vector<Vec2>& points) {
    std::vector<std::array<std::size_t, 3>> out;
    if (points.size() < 3) {
        return out;
    }
    std::vector<std::size_t> ring(points.size());
    std::iota(ring.begin(), ring.end(), std::size_t{0});
    float area = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 a = points[i];
        const Vec2 b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0.0f) {
        std::reverse(ring.begin(), ring.end());
    }

    std::size_t guard = 0;
    std::size_t i = 0;
    while (ring.size() > 3) {
        const std::size_t n = ring.size();
        const std::size_t prev = ring[(i + n - 1) % n];
        const std::size_t cur = ring[i % n];
        const std::size_t next = ring[(i + 1) % n];
        bool ear = cross(points[prev], points[cur], points[next]) > 0.0f;
        for (std::size_t k = 0; ear && k < n; ++k) {
            const std::size_t other = ring[k];
            if (other != prev && other != cur && other != next &&
                insideTriangle(points[other], points[prev], points[cur], points[next])) {
                ear = false;
            }
        }
        if (ear || guard >= n) {
            // After a full lap without an ear the outline is not simple: cut
            // anyway so the loop ends.
            out.push_back({prev, cur, next});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % n));
            guard = 0;
            i = i % ring.size();
        } else {
            ++guard;
            i = (i + 1) % n;
        }
    }
    out.push_back({ring[0], ring[1], ring[2]});
    return out;
}

}  // namespace engine::drawables
