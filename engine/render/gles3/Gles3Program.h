// A linked GLES 3.0 program and what the backend needs to feed it: its uniforms by shader
// parameter id, with their GL types and texture units.
#pragma once
#include <GLES3/gl3.h>

#include <string>
#include <vector>

namespace engine {

class Shader;

struct Gles3Uniform {
    int propertyId;  // ShaderProperty id of the uniform's name
    GLenum type;
    GLint location;
    int textureUnit;  // samplers only, else -1
};

class Gles3Program {
public:
    // Compiles and links; throws engine::Error with the shader's name and the GL log.
    Gles3Program(const std::string& name, const std::string& vertexSource,
                 const std::string& fragmentSource);
    ~Gles3Program();
    Gles3Program(const Gles3Program&) = delete;
    Gles3Program& operator=(const Gles3Program&) = delete;

    GLuint id() const { return program_; }
    GLint viewProjection() const { return viewProjection_; }
    const std::vector<Gles3Uniform>& uniforms() const { return uniforms_; }

    // Vertex attribute slots shared by every program.
    static constexpr GLuint kPosition = 0, kUV = 1, kColor = 2;

private:
    GLuint program_ = 0;
    GLint viewProjection_ = -1;
    std::vector<Gles3Uniform> uniforms_;
};

// GLSL ES 3.00 sources of the built-in shaders ("Sprite", "SpriteMask").
const char* BuiltinVertexSource();
const char* BuiltinFragmentSource(const std::string& shaderName);

}  // namespace engine
