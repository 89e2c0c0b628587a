/*
 * Draws part of a sprite's picture, as a growing bar or as a clock-like sweep. Shapes are worked
 * out in a unit square with (0, 0) at the bottom left, and vertexAt turns those points into node
 * positions and texture coordinates. Setters merely mark the geometry dirty; it is rebuilt on the
 * next draw or when the vertices or indices are asked for. The local vertices are kept between
 * frames, and draw makes a transformed and coloured copy of them for the renderer.
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

Vec2 clampUnit(Vec2 v) { return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)}; }

// Where a ray from `from` (inside the unit square) leaves the square.
Vec2 leaveUnitSquare(Vec2 from, Vec2 dir) {
    // t is the distance along dir to the nearest side the ray heads for. From (0.5, 0.5) with dir
    // (1, 0) only the right side counts, t is 0.5 and the result is (1, 0.5). Components below eps
    // are skipped to avoid dividing by almost zero; with no direction at all, t stays infinite and
    // the start point is returned.
    float t = std::numeric_limits<float>::infinity();
    constexpr float eps = 1e-6f;
    if (dir.x > eps)
        t = std::min(t, (1.0f - from.x) / dir.x);
    if (dir.x < -eps)
        t = std::min(t, -from.x / dir.x);
    if (dir.y > eps)
        t = std::min(t, (1.0f - from.y) / dir.y);
    if (dir.y < -eps)
        t = std::min(t, -from.y / dir.y);
    return clampUnit(from + dir * (std::isfinite(t) ? t : 0.0f));
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return makeAutoreleased<ProgressTimer>(sprite); }

bool ProgressTimer::init(Sprite* sprite) {
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The node takes over the sprite's size, as vertexAt scales the unit square by it. Without a
    // sprite the size is empty.
    setContentSize(sprite != nullptr ? sprite->getContentSize() : Size{});
    dirty_ = true;
}

void ProgressTimer::setType(Type type) {
    if (type != type_) {
        type_ = type;
        dirty_ = true;
    }
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = clampUnit(midpoint);
    dirty_ = true;
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = clampUnit(rate);
    dirty_ = true;
}

void ProgressTimer::setPercentage(float percentage) {
    // Clamping comes before the comparison, so going from 100 to 150 changes nothing and costs no
    // rebuild.
    const float p = std::clamp(percentage, 0.0f, 100.0f);
    if (p != percentage_) {
        percentage_ = p;
        dirty_ = true;
    }
}

void ProgressTimer::setReverseDirection(bool reverse) {
    if (reverse != reverse_) {
        reverse_ = reverse;
        dirty_ = true;
    }
}

Vertex ProgressTimer::vertexAt(Vec2 unit) const {
    const Size size = getContentSize();
    float left = 0.0f, right = 1.0f, top = 0.0f, bottom = 1.0f;
    if (sprite_ && sprite_->getTexture() != nullptr) {
        Texture2D* texture = sprite_->getTexture();
        // At least 1, so that a texture without a size does not cause a division by zero.
        const float tw = static_cast<float>(std::max(1, texture->getPixelsWide()));
        const float th = static_cast<float>(std::max(1, texture->getPixelsHigh()));
        const Rect& r = sprite_->getTextureRect();
        left = r.getMinX() / tw;
        right = r.getMaxX() / tw;
        top = r.getMinY() / th;  // texture rows run top first
        bottom = r.getMaxY() / th;
        // Flips swap the texture edges and leave the positions alone, so the progress still runs
        // the same way on screen over a mirrored picture.
        if (sprite_->isFlippedX())
            std::swap(left, right);
        if (sprite_->isFlippedY())
            std::swap(top, bottom);
    }
    Vertex v;
    v.position = {unit.x * size.width, unit.y * size.height};
    // Positions grow upwards and texture rows downwards, so unit.y = 0 maps to bottom. For a rect
    // covering rows 0 to 64 of a 128-row texture, unit.y = 0 gives 0.5 and unit.y = 1 gives 0.
    v.texCoord = {left + (right - left) * unit.x, bottom + (top - bottom) * unit.y};
    return v;
}

void ProgressTimer::rebuild() {
    // Cleared before the early returns, so an empty result also counts as built and is not
    // computed again.
    dirty_ = false;
    local_.clear();
    indices_.clear();
    if (!sprite_) {
        return;
    }
    const float alpha = percentage_ / 100.0f;
    std::vector<Vec2> fan;  // outline points around the centre, in sweep order
    Vec2 centre;

    if (type_ == Type::Bar) {
        // A rate of 0 keeps that axis at full size and a rate of 1 lets it follow the percentage.
        // Rate (1, 0) at 25 percent gives (0.25, 1).
        const Vec2 grow{(1.0f - barChangeRate_.x) + barChangeRate_.x * alpha,
                        (1.0f - barChangeRate_.y) + barChangeRate_.y * alpha};
        if (grow.x <= 0.0f || grow.y <= 0.0f) {
            return;
        }
        const Vec2 anchor = reverse_ ? Vec2{1.0f - midpoint_.x, 1.0f - midpoint_.y} : midpoint_;
        // The anchor splits the uncovered part between the two sides. With a width of 0.25, anchor
        // x 0 covers 0 to 0.25, 0.5 covers 0.375 to 0.625, and 1 covers 0.75 to 1.
        const Vec2 lo{anchor.x * (1.0f - grow.x), anchor.y * (1.0f - grow.y)};
        const Vec2 hi = lo + grow;
        for (Vec2 p : {lo, Vec2{hi.x, lo.y}, Vec2{lo.x, hi.y}, hi}) {
            local_.push_back(vertexAt(p));
        }
        indices_ = {0, 1, 2, 2, 1, 3};
        return;
    }

    if (alpha <= 0.0f) {
        return;
    }
    centre = midpoint_;
    const float sweep = alpha * kTwoPi;
    // Angle from 12 o'clock, growing clockwise (counter-clockwise when reversed).
    auto angleOf = [&](Vec2 p) {
        const Vec2 d = p - centre;
        // The arguments of atan2 are swapped on purpose: x over y measures from straight up. From
        // the centre (0.5, 0.5), the corner (1, 1) is at 45 degrees and (0, 0) at -135, which
        // becomes 225.
        float a = std::atan2(reverse_ ? -d.x : d.x, d.y);
        return a < 0.0f ? a + kTwoPi : a;
    };
    auto rayAt = [&](float a) {
        const Vec2 dir{reverse_ ? -std::sin(a) : std::sin(a), std::cos(a)};
        return leaveUnitSquare(centre, dir);
    };
    fan.push_back(rayAt(0.0f));
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 c : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}}) {
        // A corner lying on the centre has no direction, so it cannot be placed in the sweep.
        if (c == centre)
            continue;
        const float a = angleOf(c);
        // Only corners strictly inside the sweep are needed as bends in the outline. One at angle
        // 0 would repeat the first point.
        if (a > 0.0f && a < sweep)
            corners.emplace_back(a, c);
    }
    std::sort(corners.begin(), corners.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& c : corners)
        fan.push_back(c.second);
    // A full circle reuses the first point, so the outline closes exactly, without rounding from
    // the sine of a full turn.
    fan.push_back(alpha >= 1.0f ? fan.front() : rayAt(sweep));

    local_.push_back(vertexAt(centre));
    for (Vec2 p : fan)
        local_.push_back(vertexAt(p));
    // One triangle per neighbouring pair of outline points, sharing vertex 0 at the centre. At 50
    // percent around (0.5, 0.5) the outline is (0.5, 1), (1, 1), (1, 0), (0.5, 0), which makes
    // three triangles.
    for (std::size_t i = 1; i + 1 < local_.size(); ++i) {
        indices_.push_back(0);
        indices_.push_back(static_cast<std::uint16_t>(i));
        indices_.push_back(static_cast<std::uint16_t>(i + 1));
    }
}

const std::vector<Vertex>& ProgressTimer::getVertices() {
    if (dirty_)
        rebuild();
    return local_;
}

const std::vector<std::uint16_t>& ProgressTimer::getIndices() {
    if (dirty_)
        rebuild();
    return indices_;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!sprite_)
        return;
    // The sprite can change size without telling this node, so the sizes are compared on every
    // draw.
    if (!(getContentSize() == sprite_->getContentSize())) {
        setContentSize(sprite_->getContentSize());
        dirty_ = true;
    }
    if (dirty_)
        rebuild();
    if (indices_.empty())
        return;

    Texture2D* texture = sprite_->getTexture();
    const std::uint8_t opacity = static_cast<std::uint8_t>(getDisplayedOpacity() * sprite_->getOpacity() / 255);
    const Color3B& mine = getDisplayedColor();
    const Color3B& theirs = sprite_->getColor();
    const bool premultiply = texture == nullptr || texture->hasPremultipliedAlpha();
    auto channel = [&](int a, int b) {
        // Both tints multiply, then opacity is applied if the texture is premultiplied. Tints 200
        // and 128 give 100, and with opacity 128 the channel becomes 50.
        const int v = a * b / 255;
        return static_cast<std::uint8_t>(premultiply ? v * opacity / 255 : v);
    };
    const Color4B color(channel(mine.r, theirs.r), channel(mine.g, theirs.g), channel(mine.b, theirs.b), opacity);
    world_ = local_;
    for (Vertex& v : world_) {
        v.position = nodeToWorld.apply(v.position);
        v.color = color;
    }
    renderer.drawTriangles(texture, sprite_->getBlendFunc(), sprite_->getGLProgramState(), world_, indices_);
}

}  // namespace engine
