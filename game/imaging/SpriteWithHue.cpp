/*
 * Draws a sprite through one cached shader program, fed by a colour matrix and an alpha factor
 * worked out on the CPU. The file and texture initialisers run the base initialisation, clear the
 * hue and call initShader, which attaches a program state and then fills its uniforms through
 * updateColor. Later hue changes rebuild the matrix alone, while colour or opacity updates refresh
 * both matrix and alpha. initWithTargetAndPos stands apart: it places the picker's sprites and
 * does not call initShader.
 */
#include "imaging/SpriteWithHue.h"

#include <GLES2/gl2.h>

#include <numbers>

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"

namespace imaging {
namespace {

constexpr float kFullTurn = 2.0f * std::numbers::pi_v<float>;

// The rgb line has no u_alpha because u_hue already contains the opacity; multiplying again would
// darken a faded sprite twice. No vertex colour is read either, so a tint set on the sprite does
// not reach the picture.
constexpr const char* kFragment =
    "precision mediump float;\n"
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform mat3 u_hue;\n"
    "uniform float u_alpha;\n"
    "void main() {\n"
    "    vec4 texel = texture2D(u_texture, v_texCoord);\n"
    "    gl_FragColor = vec4(u_hue * texel.rgb, texel.a * u_alpha);\n"
    "}\n";

// Callers spell out Args to pick the right overload of initWithTexture and to keep reference
// parameters as references.
template <class... Args>
SpriteWithHue* made(bool (SpriteWithHue::*init)(Args...), Args... args) {
    auto* sprite = new (std::nothrow) SpriteWithHue();
    if (sprite == nullptr || !(sprite->*init)(args...)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

const char* colorRotationShaderBody() { return kFragment; }
const char* SpriteWithHue::shaderBody() { return kFragment; }

SpriteWithHue* SpriteWithHue::create(const std::string& file) {
    return made<const std::string&>(&SpriteWithHue::initWithFile, file);
}

SpriteWithHue* SpriteWithHue::create(const std::string& file, const engine::Rect& rect) {
    SpriteWithHue* sprite = create(file);
    if (sprite != nullptr) {
        // Applied after create, which has already initialised the sprite from the whole file.
        sprite->setTextureRect(rect);
    }
    return sprite;
}

SpriteWithHue* SpriteWithHue::createWithTexture(engine::Texture2D* texture) {
    return made<engine::Texture2D*>(&SpriteWithHue::initWithTexture, texture);
}

SpriteWithHue* SpriteWithHue::createWithTexture(engine::Texture2D* texture, const engine::Rect& rect) {
    return made<engine::Texture2D*, const engine::Rect&>(&SpriteWithHue::initWithTexture, texture, rect);
}

SpriteWithHue::SpriteWithHue() = default;
SpriteWithHue::~SpriteWithHue() = default;

bool SpriteWithHue::initWithFile(const std::string& file) {
    if (!Sprite::initWithFile(file)) {
        return false;
    }
    // Must precede initShader, which builds the first matrix from hue_.
    hue_ = 0.0f;
    initShader();
    return true;
}

bool SpriteWithHue::initWithTexture(engine::Texture2D* texture) {
    // Checked here because the next step reads the texture's content size.
    if (texture == nullptr) {
        return false;
    }
    return initWithTexture(texture, engine::Rect({0.0f, 0.0f}, texture->getContentSize()));
}

bool SpriteWithHue::initWithTexture(engine::Texture2D* texture, const engine::Rect& rect) {
    if (!Sprite::initWithTexture(texture, rect)) {
        return false;
    }
    hue_ = 0.0f;
    initShader();
    return true;
}

bool SpriteWithHue::initWithTargetAndPos(engine::Node* target, engine::Vec2 pos) {
    if (!Sprite::init()) {
        return false;
    }
    // Without a target no picker sprites are made, yet the start position and hue are still set
    // and the call succeeds.
    if (target != nullptr) {
        engine::Sprite* background = engine::Sprite::create("huePickerBackground.png");
        background->setAnchorPoint({0.0f, 0.0f});
        background->setPosition(pos);
        target->addChild(background);
        background_ = background;
        engine::Sprite* slider = engine::Sprite::create("colourPicker.png");
        slider->setAnchorPoint({0.5f, 0.5f});
        // Same point as the background, but with a centred anchor: the slider's middle lies on the
        // background's lower left corner.
        slider->setPosition(pos);
        target->addChild(slider);
        slider_ = slider;
    }
    startPos_ = pos;
    hue_ = 0.0f;
    huePercentage_ = 0.0f;
    return true;
}

void SpriteWithHue::initShader() {
    engine::GLProgramCache& cache = engine::GLProgramCache::instance();
    engine::GLProgram* program = cache.getGLProgram(kProgramKey);
    // The first sprite to get here builds the program; later ones find it under the key and add
    // only a state of their own, so each keeps its own hue.
    if (program == nullptr) {
        program = engine::GLProgram::createWithSource(engine::GLProgram::kPositionTextureColorVertex, kFragment);
        cache.addGLProgram(program, kProgramKey);
    }
    setGLProgramState(engine::GLProgramState::create(program));
    // Has to follow the new state, which holds neither uniform yet.
    updateColor();
}

void SpriteWithHue::updateColor() {
    Sprite::updateColor();
    // Opacity sits in both the matrix and u_alpha, so the two are refreshed together; updating one
    // alone would leave colour and alpha out of step for premultiplied blending.
    updateColorMatrix();
    updateAlpha();
}

void SpriteWithHue::updateColorMatrix() {
    hueMatrix(hueMatrixValues_, hue_);
    // Works on the matrix the hue step has just filled, so the order matters.
    premultiplyAlpha(hueMatrixValues_, getAlpha());
    if (engine::GLProgramState* state = getGLProgramState()) {
        // The callback reads hueMatrixValues_ through `this` when it runs, not a copy taken now,
        // so the sprite must be alive at every call.
        state->setUniformCallback(
            "u_hue", [this](engine::GLProgram& program, int location) { hueUniformCallback(program, location); });
    }
}

void SpriteWithHue::updateAlpha() {
    if (engine::GLProgramState* state = getGLProgramState()) {
        state->setUniformFloat("u_alpha", getAlpha());
    }
}

float SpriteWithHue::getAlpha() const { return static_cast<float>(getDisplayedOpacity()) / 255.0f; }

void SpriteWithHue::hueUniformCallback(engine::GLProgram& program, int location) const {
    (void)program;
    // Row by row without transposing: GL reads each stored row as a column.
    float values[9];
    for (int i = 0; i < 9; ++i) {
        // Index 5 takes row 1, column 2; GL then reads values 3 to 5 as its second column.
        values[i] = hueMatrixValues_[static_cast<std::size_t>(i / 3)][static_cast<std::size_t>(i % 3)];
    }
    glUniformMatrix3fv(location, 1, GL_FALSE, values);
}

void SpriteWithHue::setHue(float radians) {
    hue_ = radians;
    updateColorMatrix();
    // pi gives 0.5 and 3 pi gives 1.5, as nothing wraps the angle. hue_ is then rebuilt from the
    // fraction, so getHue can differ from the argument by a rounding error.
    huePercentage_ = radians / kFullTurn;
    hue_ = huePercentage_ * kFullTurn;
}

void SpriteWithHue::setHuePercentage(float fraction) {
    huePercentage_ = fraction;
    // Set before the matrix is rebuilt from it: 0.25 becomes about 1.571 radians. Fractions
    // outside 0 to 1 are kept as given.
    hue_ = fraction * kFullTurn;
    updateColorMatrix();
}

void SpriteWithHue::setTextureWithHue(const std::string& file) {
    // The engine's own rule for a picture that fails: its placeholder, one warning.
    setTexture(file);
}

}  // namespace imaging
