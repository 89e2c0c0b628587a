#pragma once
// A node that shows a rectangle of a texture, placed by its anchor (the
// centre by default), tinted by its colour and faded by its opacity.

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class GLProgramState;
class Texture2D;

class Sprite : public Node {
public:
    // A missing or undecodable file gives a sprite showing a checker box
    // (64 x 64) with the file's name, and one warning per file; never nullptr.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    // No texture: draws a plain rectangle of its content size in its colour.
    static Sprite* create();

    Sprite();
    ~Sprite() override;
    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);

    // Takes the new picture's full rect and content size; keeps children.
    // The file name becomes the cached file's name (empty for other textures).
    virtual void setTexture(Texture2D* texture);
    // Through the texture cache; a file that fails gives the checker box.
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return texture_.get(); }
    // In texture pixels, origin at the top left; sets the content size.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    void setBlendFunc(const BlendFunc& blend) {
        blend_ = blend;
        blendSet_ = true;
    }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return programState_.get(); }

    // The file name the sprite was made from (empty when from a texture).
    const std::string& getFileName() const { return fileName_; }
    std::string getPictureName() const override { return fileName_; }
    // True when the picture could not be loaded and the checker box shows.
    bool isPlaceholder() const { return placeholder_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // Called before a draw when the displayed colour or opacity changed since
    // the last draw (and before the first), for subclasses that feed them to
    // a program.
    virtual void updateColor() {}

    // The checker box missing pictures show: plain, or with the name of
    // `file` (without folder and extension) written on it; one texture per
    // name, made once.
    static Texture2D* placeholderTexture();
    static Texture2D* placeholderTexture(const std::string& file);

protected:
    // The four corners in world space with their colours and texture coordinates.
    void fillQuad(const AffineTransform& nodeToWorld, Vertex (&quad)[4]) const;

private:
    void useTexture(Texture2D* texture);
    bool loadFile(const std::string& file);

    RefPtr<Texture2D> texture_;
    RefPtr<GLProgramState> programState_;
    Rect rect_;
    BlendFunc blend_;
    bool blendSet_ = false;
    std::string fileName_;
    bool placeholder_ = false;
    bool colorDrawn_ = false;
    std::uint8_t lastOpacity_ = 0;
    Color3B lastColor_;
};

}  // namespace engine
