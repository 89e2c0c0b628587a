#pragma once
// Programs by key, process-wide. The engine's own programs are added under
// the keys below the first time the cache is used.

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/render/GLProgram.h"

namespace engine {

class GLProgramCache {
public:
    static constexpr const char* kPositionTextureColor = "engine.positionTextureColor";
    static constexpr const char* kPositionColor = "engine.positionColor";
    // Textures that only carry alpha (A8) drawn as white with that alpha.
    static constexpr const char* kAlphaTextureColor = "engine.alphaTextureColor";
    // Discards fragments whose alpha is at or below u_alphaThreshold.
    static constexpr const char* kAlphaTest = "engine.alphaTest";

    static GLProgramCache& instance();

    void addGLProgram(GLProgram* program, const std::string& key);
    // nullptr when no program has that key.
    GLProgram* getGLProgram(const std::string& key);
    // The engine's programs stay; the rest go.
    void reset();

    GLProgram& defaultProgram() { return *getGLProgram(kPositionTextureColor); }

private:
    GLProgramCache();
    void addBuiltIns();
    std::unordered_map<std::string, RefPtr<GLProgram>> programs_;
};

}  // namespace engine
