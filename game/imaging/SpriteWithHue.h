#pragma once
// A sprite drawn through a shader that turns the hue of its picture about
// the grey axis, with the two pieces of a hue picker (a background and a
// slider sprite) it can place on a target node. No scene uses it yet.
//
// The hue is an angle in radians; the hue percentage is the same hue as a
// fraction of a full turn (0.5 is pi). Opacity is premultiplied into the
// colour matrix and also sent as "u_alpha", as the engine blends
// premultiplied colours.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"
#include "imaging/HueMatrix.h"

namespace engine {
class GLProgram;
class Node;
class Texture2D;
}  // namespace engine

namespace imaging {

class SpriteWithHue : public engine::Sprite {
public:
    // The program's key in the engine's program cache.
    static constexpr const char* kProgramKey = "hue_program";

    // Autoreleased; nullptr when the sprite cannot be initialised (a
    // missing file still gives the engine's placeholder picture).
    static SpriteWithHue* create(const std::string& file);
    static SpriteWithHue* create(const std::string& file, const engine::Rect& rect);
    static SpriteWithHue* createWithTexture(engine::Texture2D* texture);
    static SpriteWithHue* createWithTexture(engine::Texture2D* texture, const engine::Rect& rect);

    SpriteWithHue();
    ~SpriteWithHue() override;

    bool initWithFile(const std::string& file) override;
    bool initWithTexture(engine::Texture2D* texture) override;
    bool initWithTexture(engine::Texture2D* texture, const engine::Rect& rect) override;
    // Plain initialisation, then the picker's background ("huePickerBackground.png",
    // anchor at its lower left) and slider ("colourPicker.png", centred) added to
    // `target` at `pos`.
    bool initWithTargetAndPos(engine::Node* target, engine::Vec2 pos);

    // The sprite's colour update, the matrix for the displayed opacity, and "u_alpha".
    void updateColor() override;
    // Recomputes the matrix from the hue and the displayed opacity.
    void updateColorMatrix();
    // Sends "u_alpha" (displayed opacity / 255).
    void updateAlpha();

    // Hue in radians.
    void setHue(float radians);
    float getHue() const { return hue_; }
    // Hue as a fraction of a full turn.
    void setHuePercentage(float fraction);
    float getHuePercentage() const { return huePercentage_; }
    void setupDefaultSettings() { setHue(0.0f); }
    float getAlpha() const;

    // Shows the picture `file` (through the texture cache) with its full rect.
    void setTextureWithHue(const std::string& file);

    engine::Sprite* getBackground() const { return background_.get(); }
    void setBackground(engine::Sprite* sprite) { background_ = sprite; }
    engine::Sprite* getSlider() const { return slider_.get(); }
    void setSlider(engine::Sprite* sprite) { slider_ = sprite; }
    engine::Vec2 getStartPos() const { return startPos_; }

    // The matrix as stored and sent (rows go to GL as columns).
    const Matrix3& getHueMatrixValues() const { return hueMatrixValues_; }
    // The fragment shader's source.
    static const char* shaderBody();

private:
    void initShader();
    void hueUniformCallback(engine::GLProgram& program, int location) const;

    float huePercentage_ = 0.0f;
    engine::RefPtr<engine::Sprite> background_;
    engine::RefPtr<engine::Sprite> slider_;
    engine::Vec2 startPos_;
    float hue_ = 0.0f;
    Matrix3 hueMatrixValues_{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
};

// The fragment shader: rgb = u_hue x texel.rgb, alpha = texel.a x u_alpha.
const char* colorRotationShaderBody();

}  // namespace imaging
