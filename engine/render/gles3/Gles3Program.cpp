/*
 * Builds a GL program from two GLSL sources and records how to feed it. The constructor compiles,
 * fixes the attribute slots, links, then asks GL for the active uniforms and gives each sampler a
 * texture unit. The backend's draw loop reads that list to decide which values and textures to
 * send. The built-in sources at the end follow the same naming and work on premultiplied colours
 * throughout.
 */
#include "engine/render/gles3/Gles3Program.h"

#include "engine/core/Error.h"
#include "engine/render/ShaderProperty.h"

namespace engine {
namespace {

// Returns a shader object that the caller must delete. On failure it deletes the object itself and
// throws with the GL log, cut to what fits in the buffer.
GLuint Compile(const std::string& name, GLenum stage, const std::string& source) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw Error("shader '" + name + "': the " +
                    (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                    " source does not compile: " + log);
    }
    return s;
}

// Types rejected here get unit -1 and are handled as plain values.
bool IsSampler(GLenum type) {
    return type == GL_SAMPLER_2D;
}

}  // namespace

Gles3Program::Gles3Program(const std::string& name, const std::string& vertexSource,
                           const std::string& fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    // A destructor does not run for an object whose constructor threw, so each failure path here
    // frees its GL objects by hand.
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Fixed slots, so one vertex layout serves every program, game shaders included.
    glBindAttribLocation(program_, kPosition, "aPosition");
    glBindAttribLocation(program_, kUV, "aUV");
    glBindAttribLocation(program_, kColor, "aColor");
    // Attribute slots take effect at link time, so they have to be bound before this call.
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        glDeleteProgram(program_);
        throw Error("shader '" + name + "' does not link: " + log);
    }

    GLint count = 0;
    glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        char uniformName[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program_, static_cast<GLuint>(i), sizeof uniformName, nullptr, &size,
                           &type, uniformName);
        GLint location = glGetUniformLocation(program_, uniformName);
        // Active uniforms without a location, such as members of uniform blocks, cannot be set
        // through glUniform calls.
        if (location < 0) continue;
        std::string n = uniformName;
        // Kept out of the list because it comes from the camera pass and not from a shader
        // parameter.
        if (n == "uViewProjection") {
            viewProjection_ = location;
            continue;
        }
        int unit = -1;
        // Unit 0 is reserved for _MainTex whatever order GL lists the uniforms in. The increment
        // comes first, so other samplers get 1, 2 and so on, even in a program without _MainTex.
        if (IsSampler(type)) unit = n == "_MainTex" ? 0 : ++nextUnit;
        uniforms_.push_back({ShaderProperty::ToId(n), type, location, unit});
    }
    // Sampler units are fixed per program, so they are set once here.
    glUseProgram(program_);
    // glUniform1i acts on the program in use, hence the glUseProgram before this loop.
    for (const Gles3Uniform& u : uniforms_)
        if (u.textureUnit >= 0) glUniform1i(u.location, u.textureUnit);
}

// Needs a current context, as the constructor does.
Gles3Program::~Gles3Program() {
    if (program_) glDeleteProgram(program_);
}

// Positions arrive in world space, so only the view-projection is applied and vWorld is a plain
// copy. _MainTex_ST scales by xy and offsets by zw: with (2, 1, 0.5, 0), u = 0.25 becomes 1.0.
const char* BuiltinVertexSource() {
    return R"(#version 300 es
in vec3 aPosition;
in vec2 aUV;
in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 _MainTex_ST;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUV = aUV * _MainTex_ST.xy + _MainTex_ST.zw;
    // Textures hold premultiplied texels; the tint is premultiplied here to match.
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

// Texture, vertex colour and tint are all premultiplied, so their product is too. _Invert blends
// from the normal colour at 0 to the inverted one at 1: rgb 0.3 at alpha 0.5 inverts to 0.2.
const char* BuiltinFragmentSource(const std::string& shaderName) {
    // Inverting a premultiplied colour: (1 - rgb) * a = a - rgb * a.
    static const char* sprite = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Invert;
in vec2 vUV;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    vec4 tint = vec4(_Color.rgb * _Color.a, _Color.a);
    vec4 c = texture(_MainTex, vUV) * vColor * tint;
    c.rgb = mix(c.rgb, vec3(c.a) - c.rgb, _Invert);
    fragColor = c;
}
)";
    // The mask covers a unit square centred on the origin of its own space: adding 0.5 maps
    // -0.5..0.5 to 0..1, and fragments outside are discarded. Scaling all four channels by the
    // mask's alpha keeps the colour premultiplied.
    static const char* spriteMask = R"(#version 300 es
precision highp float;
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;
uniform vec4 _Color;
uniform float _Invert;
uniform mat4 _MaskTransformInverse;
in vec2 vUV;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    vec2 m = (_MaskTransformInverse * vec4(vWorld, 1.0)).xy + vec2(0.5);
    if (m.x < 0.0 || m.x > 1.0 || m.y < 0.0 || m.y > 1.0) discard;
    vec4 tint = vec4(_Color.rgb * _Color.a, _Color.a);
    vec4 c = texture(_MainTex, vUV) * vColor * tint;
    // Image rows are stored from the top; mask space has y up.
    c *= texture(_MaskTex, vec2(m.x, 1.0 - m.y)).a;
    c.rgb = mix(c.rgb, vec3(c.a) - c.rgb, _Invert);
    fragColor = c;
}
)";
    // Names other than this one get the sprite source.
    if (shaderName == "SpriteMask") return spriteMask;
    return sprite;
}

}  // namespace engine
