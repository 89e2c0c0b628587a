#pragma once
// Shows part of a sprite's picture by a percentage: a bar cut along the
// change rate from the midpoint, or a radial sweep clockwise from 12 o'clock
// around the midpoint. The sprite is drawn by this node, not as its child.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite);
    bool init(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type type);
    Type getType() const { return type_; }
    // In the sprite's unit square, (0, 0) lower left: the fixed edge of a bar
    // (with the change rate) or the centre of a radial sweep.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Per axis, 1 lets the bar grow along it, 0 keeps it whole.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    // 0 to 100 (clamped).
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // Radial: counter-clockwise; bar: grows from the opposite side.
    void setReverseDirection(bool reverse);
    bool isReverseDirection() const { return reverse_; }

    // The visible part as triangles in node space, with texture coordinates.
    const std::vector<Vertex>& getVertices();
    const std::vector<std::uint16_t>& getIndices();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void rebuild();
    Vertex vertexAt(Vec2 unit) const;

    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
    float percentage_ = 0.0f;
    bool reverse_ = false;
    bool dirty_ = true;
    std::vector<Vertex> local_;
    std::vector<std::uint16_t> indices_;
    std::vector<Vertex> world_;
};

}  // namespace engine
