// Node programs: uniforms from setters and callbacks, and the fallback of a
// program that does not build.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "TestTextures.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Sprite.h"

namespace render_test {
namespace {

using namespace engine;

// Ignores v_color and the texel's colour, so over an opaque texture the output is exactly u_tint
// and a probe reads the uniform back.
constexpr const char* kTintFragment =
    "precision mediump float;\n"
    "varying lowp vec4 v_color;\n"
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform vec4 u_tint;\n"
    "void main() {\n"
    "    gl_FragColor = u_tint * texture2D(u_texture, v_texCoord).a;\n"
    "}\n";

// A 3 x 3 matrix times the texel's colour, as colour-rotating sprites use.
constexpr const char* kMatrixFragment =
    "precision mediump float;\n"
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform mat3 u_matrix;\n"
    "void main() {\n"
    "    vec4 t = texture2D(u_texture, v_texCoord);\n"
    "    gl_FragColor = vec4(u_matrix * t.rgb, t.a);\n"
    "}\n";

using ShaderTest = RenderTest;

// The position is the square's centre, so at (100, 100) it covers 90 to 110 both ways and a probe
// at the same point lands well inside. White leaves any colour seen to the shader or the sprite's
// own tint.
Sprite* whiteSquareAt(Scene* scene, float x, float y) {
    Sprite* sprite = Sprite::createWithTexture(solidTexture(20, 20, {255, 255, 255, 255}));
    sprite->setPosition(x, y);
    scene->addChild(sprite);
    return sprite;
}

TEST_F(ShaderTest, UniformCallbackRunsBeforeTheDrawAndTintsTheOutput) {
    GLProgram* program = GLProgram::createWithSource(GLProgram::kPositionTextureColorVertex, kTintFragment);
    GLProgramCache::instance().addGLProgram(program, "tint");
    // The cache must hand back the same object, not a second program built from the same source.
    ASSERT_EQ(GLProgramCache::instance().getGLProgram("tint"), program);

    Sprite* sprite = whiteSquareAt(scene(), 100, 100);
    GLProgramState* state = GLProgramState::create(program);
    int calls = 0;
    state->setUniformCallback("u_tint", [&calls](GLProgram& p, int location) {
        EXPECT_NE(p.getProgram(), 0u);
        ++calls;
        // glUniform4f writes to the program currently in use, so this works only if the renderer
        // has bound the sprite's program before it runs the callback.
        glUniform4f(location, 0.0f, 1.0f, 0.0f, 1.0f);
    });
    sprite->setGLProgramState(state);
    Image image = shot();
    // One shot draws the sprite once, hence one call. The count must still be 1 after the second
    // shot, which shows the setter removed the callback instead of merely overriding its value.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(near(at(image, 100, 100), {0, 255, 0, 255}));

    // A setter on the same name replaces the callback.
    state->setUniformVec4("u_tint", {1.0f, 0.0f, 1.0f, 1.0f});
    image = shot();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(near(at(image, 100, 100), {255, 0, 255, 255}));
}

TEST_F(ShaderTest, MatrixUniformTransformsColours) {
    GLProgram* program = GLProgram::createWithSource(GLProgram::kPositionTextureColorVertex, kMatrixFragment);
    Sprite* sprite = Sprite::createWithTexture(solidTexture(20, 20, {255, 0, 0, 255}));
    sprite->setPosition(100, 100);
    scene()->addChild(sprite);
    GLProgramState* state = GLProgramState::create(program);
    // Column 0 (what red maps to) is green.
    state->setUniformMat3("u_matrix", {0, 1, 0, 0, 0, 1, 1, 0, 0});
    // The nine values are read column by column: (0, 1, 0), (0, 0, 1), (1, 0, 0). Red (1, 0, 0)
    // picks out the first column and turns green; a transposed upload would give blue, so the
    // probe also checks the order.
    sprite->setGLProgramState(state);
    const Image image = shot();
    EXPECT_TRUE(near(at(image, 100, 100), {0, 255, 0, 255}));
}

TEST_F(ShaderTest, ProgramThatDoesNotCompileFallsBackToTheDefault) {
    GLProgram* broken = GLProgram::createWithSource(GLProgram::kPositionTextureColorVertex, "void main() { oops }");
    Sprite* sprite = whiteSquareAt(scene(), 100, 100);
    // The red tint tells the outcomes apart: the default program multiplies it into the white
    // texture and gives red, whereas a draw that ignored the sprite's colour would give white and
    // a skipped draw the background.
    sprite->setColor({255, 0, 0});
    sprite->setGLProgramState(GLProgramState::create(broken));
    const Image image = shot();
    EXPECT_TRUE(broken->hasFailed());
    EXPECT_TRUE(near(at(image, 100, 100), {255, 0, 0, 255}));
    // Must stop the test here, as front() on an empty vector is undefined.
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().front().find("fragment shader"), std::string::npos);
}

TEST_F(ShaderTest, EachSpriteDrawsWithItsOwnStateUnbatched) {
    GLProgram* program = GLProgram::createWithSource(GLProgram::kPositionTextureColorVertex, kTintFragment);
    // Texture and program are shared on purpose: only the states differ, so three draws can't be
    // put down to a change of texture.
    Texture2D* texture = solidTexture(10, 10, {255, 255, 255, 255});
    const std::array<float, 4> tints[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        // Centres at 20, 40 and 60 with squares 10 wide leave gaps of 10, so no sprite covers
        // another's probe point.
        sprite->setPosition(20.0f + 20.0f * static_cast<float>(i), 20);
        GLProgramState* state = GLProgramState::create(program);
        state->setUniformVec4("u_tint", tints[i]);
        sprite->setGLProgramState(state);
        scene()->addChild(sprite);
    }
    // Zeroed right before the shot so that the count covers this one capture and no earlier
    // drawing.
    GLRenderer::instance().resetDrawCalls();
    const Image image = shot();
    EXPECT_EQ(GLRenderer::instance().getDrawCalls(), 3u);
    EXPECT_TRUE(near(at(image, 20, 20), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(image, 40, 20), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(image, 60, 20), {0, 0, 255, 255}));
}

}  // namespace
}  // namespace render_test
