/*
 * Turns a RenderFrame into OpenGL calls on one window's context. Draw streams the frame's vertices
 * and indices, then walks passes and batches, asking State for the program and textures a batch
 * needs; State caches both by uid and does the slow work on a miss or when a texture's version
 * moves on. A failed shader or texture is replaced by the Sprite shader or the white texture, so
 * the frame goes on. Colours stay multiplied by their alpha from upload through clearing and
 * blending until ReadPixels divides it out again.
 */
#include "engine/render/gles3/Gles3Backend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <unordered_map>
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/gles3/Gles3Program.h"

namespace engine {

// Position takes 3 floats, UV 2 floats and colour 4 bytes: 12 + 8 + 4 = 24. The attribute pointers
// set in the constructor rely on this stride.
static_assert(sizeof(Vertex) == 24, "the GPU vertex layout expects 24 tightly packed bytes");

// Named, not anonymous: the backend's state (a class with linkage) holds it.
struct GpuTexture {
    // Zero until the first upload, which is how TextureFor tells a new entry from a filled one.
    GLuint name = 0;
    // The source's version at the last upload; a different one there means the GPU copy is stale.
    uint32_t version = 0;
    // Weak, so that the cache does not keep a texture alive; once it expires, ForgetDeadTextures
    // frees the GL name.
    std::weak_ptr<Texture> source;
};

namespace {

// Premultiplied texels filter without dark fringes at the edges of transparent areas.
std::vector<uint8_t> Premultiplied(const Image& image) {
    // Widened to size_t before multiplying, so the product is not computed in int.
    size_t n = static_cast<size_t>(image.width()) * image.height() * 4;
    std::vector<uint8_t> out(image.data(), image.data() + n);
    // Adding 127 before dividing by 255 rounds to nearest: 200 at alpha 128 gives (25600 + 127) /
    // 255 = 100. Alpha 255 leaves a channel unchanged and alpha 0 makes it 0.
    for (size_t i = 0; i < n; i += 4) {
        unsigned a = out[i + 3];
        for (size_t c = 0; c < 3; ++c)
            out[i + c] = static_cast<uint8_t>((out[i + c] * a + 127) / 255);
    }
    return out;
}

// The narrowest setting wins: the item's own parameters, then its material's, then the pass's
// globals. Null means nobody set the parameter, and SetUniform then picks a default. The pointer
// refers into its arguments, so use it while they live.
const ShaderValue* Lookup(int id, const DrawItem& item, const CameraPass& pass) {
    if (const ShaderValue* v = item.parameters.Find(id)) return v;
    if (item.material)
        if (const ShaderValue* v = item.material->parameters.Find(id)) return v;
    return pass.globals.Find(id);
}

// Lets a vector uniform accept a Vec4, a Color or a single float, which is spread over the
// components: 0.5 becomes (0.5, 0.5, 0.5, 0.5).
Vec4 AsVec4(const ShaderValue& v) {
    if (const Vec4* x = std::get_if<Vec4>(&v)) return *x;
    if (const Color* c = std::get_if<Color>(&v)) return {c->r, c->g, c->b, c->a};
    if (const float* f = std::get_if<float>(&v)) return {*f, *f, *f, *f};
    return {};
}

}  // namespace

// The GL objects and caches behind the backend. Its methods make GL calls, so the window's context
// has to be current when they run.
struct Gles3Backend::State {
    // A null program marks a shader that failed to build, so it is not compiled again on every
    // draw.
    std::unordered_map<uint64_t, std::unique_ptr<Gles3Program>> programs;  // by shader uid
    std::unordered_map<uint64_t, GpuTexture> textures;                     // by texture uid
    // Full message texts already logged; see WarnOnce.
    std::set<std::string> warned;
    std::set<uint64_t> broken;  // textures whose pixels could not be made, by uid
    GLuint vao = 0, vbo = 0, ibo = 0;
    // Filled in by the constructor; TextureFor compares both sides of a texture with it.
    GLint maxTextureSize = 0;
    // Resolved once, so that SetUniform can recognise these two parameters by comparing integers
    // rather than names.
    int idMainTexST = ShaderProperty::ToId(ShaderNames::kMainTexST);
    int idColor = ShaderProperty::ToId(ShaderNames::kColor);

    // insert reports true for a new text only, so a problem that recurs each frame is logged once.
    // Texts that differ, in a name or a size for instance, count as separate warnings.
    void WarnOnce(const std::string& message) {
        if (warned.insert(message).second) Log::Warning(message);
    }

    // Returns null only if the Sprite shader itself failed to build; Draw then skips the batch.
    Gles3Program* ProgramFor(const Shader& shader) {
        auto it = programs.find(shader.uid());
        if (it == programs.end()) {
            // Stays null if the constructor throws, and is stored like that below, so the error is
            // logged once.
            std::unique_ptr<Gles3Program> program;
            try {
                if (shader.isBuiltin())
                    program = std::make_unique<Gles3Program>(shader.name(), BuiltinVertexSource(),
                                                             BuiltinFragmentSource(shader.name()));
                else
                    program = std::make_unique<Gles3Program>(shader.name(), shader.vertexSource(),
                                                             shader.fragmentSource());
            } catch (const Error& e) {
                Log::Error(std::string(e.what()) + "; its renderers draw with the Sprite shader");
            }
            it = programs.emplace(shader.uid(), std::move(program)).first;
        }
        // A shader that failed is drawn with the sprite shader, so the scene stays visible.
        if (!it->second && &shader != &Shader::Sprite()) return ProgramFor(Shader::Sprite());
        return it->second.get();
    }

    // Returns a GL name ready to bind, uploading first if the cached copy is missing or stale. An
    // upload binds the texture on the active unit, so a caller that cares about other units must
    // select its own first. A null texture stands for white.
    GLuint TextureFor(const TexturePtr& texture) {
        const TexturePtr& t = texture ? texture : Texture::White();
        if (broken.count(t->uid())) return TextureFor(Texture::White());
        GpuTexture& gpu = textures[t->uid()];
        // The version alone would not do: a new entry starts at version 0 without having a GL
        // texture.
        if (gpu.name && gpu.version == t->version()) return gpu.name;
        // Checked before image() is called, so no pixels are made for a texture that could not be
        // uploaded.
        if (t->width() > maxTextureSize || t->height() > maxTextureSize) {
            WarnOnce("texture '" + t->name() + "' is " + std::to_string(t->width()) + "x" +
                     std::to_string(t->height()) + " pixels, more than the GPU's limit of " +
                     std::to_string(maxTextureSize) + ": drawn white");
            return TextureFor(Texture::White());
        }
        // A separate copy, which is why the source can release its pixels before glTexImage2D
        // reads these.
        std::vector<uint8_t> texels;
        try {
            texels = Premultiplied(t->image());
        } catch (const Error& e) {
            // A page whose file broke after it was loaded: said once, drawn white.
            if (broken.insert(t->uid()).second) Log::Error(e.what());
            return TextureFor(Texture::White());
        }
        // The GPU has its copy now; a page made from a file makes its pixels again if
        // another backend asks for them.
        t->ReleasePixels();
        // A changed texture keeps its GL name; glTexImage2D below replaces the storage, so its
        // size may change too.
        if (!gpu.name) glGenTextures(1, &gpu.name);
        gpu.version = t->version();
        gpu.source = t;
        glBindTexture(GL_TEXTURE_2D, gpu.name);
        // RGBA rows are multiples of 4 bytes (width 3 gives 12), so this alignment matches the
        // tightly packed texels without padding.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texels.data());
        // Only level 0 is uploaded. GL's default minifying filter expects mipmaps and would leave
        // the texture incomplete, so a filter without them has to be set.
        GLint filter = t->filter() == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
        GLint wrap = t->wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        return gpu.name;
    }

    // Frees GL textures whose source object is gone. The white texture is spared because it is the
    // fallback. An entry that was never uploaded has name 0, which glDeleteTextures ignores.
    void ForgetDeadTextures() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired() && it->first != Texture::White()->uid()) {
                glDeleteTextures(1, &it->second.name);
                // erase returns the next element; advancing the erased iterator would be
                // undefined.
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Sets one non-sampler uniform for a batch. A program keeps its uniform values between draws,
    // so an unset parameter is written with a default too; otherwise the value of the previous
    // batch would show through.
    void SetUniform(const Gles3Uniform& u, const DrawItem& item, const CameraPass& pass) {
        const ShaderValue* v = Lookup(u.propertyId, item, pass);
        switch (u.type) {
            case GL_FLOAT: {
                // Used when the parameter is unset or, after a warning, when its value is of
                // another kind.
                float f = 0;
                if (v) {
                    if (const float* x = std::get_if<float>(v))
                        f = *x;
                    else
                        WarnOnce("shader parameter '" + ShaderProperty::Name(u.propertyId) +
                                 "' is a float, but a vector or matrix was set");
                }
                glUniform1f(u.location, f);
                break;
            }
            case GL_FLOAT_VEC2:
            case GL_FLOAT_VEC3:
            case GL_FLOAT_VEC4: {
                // Two parameters have neutral defaults: scale 1 with offset 0 leaves UVs as they
                // are, and a white, opaque colour leaves the texture untinted.
                Vec4 x{};
                if (v)
                    x = AsVec4(*v);
                else if (u.propertyId == idMainTexST)
                    x = {1, 1, 0, 0};
                else if (u.propertyId == idColor)
                    x = {1, 1, 1, 1};
                if (u.type == GL_FLOAT_VEC2)
                    glUniform2f(u.location, x.x, x.y);
                else if (u.type == GL_FLOAT_VEC3)
                    glUniform3f(u.location, x.x, x.y, x.z);
                else
                    glUniform4f(u.location, x.x, x.y, x.z, x.w);
                break;
            }
            case GL_FLOAT_MAT4: {
                Matrix4 m;
                if (v) {
                    if (const Matrix4* x = std::get_if<Matrix4>(v))
                        m = *x;
                    else
                        WarnOnce("shader parameter '" + ShaderProperty::Name(u.propertyId) +
                                 "' is a matrix, but a float or vector was set");
                }
                // GL_FALSE passes the matrix untransposed; OpenGL ES reads it column by column.
                glUniformMatrix4fv(u.location, 1, GL_FALSE, m.m.data());
                break;
            }
            default:
                break;
        }
    }
};

// The vertex layout is recorded once in the vertex array object. glVertexAttribPointer captures
// the buffer bound to GL_ARRAY_BUFFER at the time of the call, so vbo must be bound before the
// pointers are set.
Gles3Backend::Gles3Backend(Window& window) : window_(window), state_(std::make_unique<State>()) {
    window_.MakeCurrent();
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &state_->maxTextureSize);
    glGenVertexArrays(1, &state_->vao);
    glGenBuffers(1, &state_->vbo);
    glGenBuffers(1, &state_->ibo);
    glBindVertexArray(state_->vao);
    glBindBuffer(GL_ARRAY_BUFFER, state_->vbo);
    // This binding belongs to the vertex array object, so Draw gets the index buffer back just by
    // binding vao.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state_->ibo);
    glEnableVertexAttribArray(Gles3Program::kPosition);
    glEnableVertexAttribArray(Gles3Program::kUV);
    glEnableVertexAttribArray(Gles3Program::kColor);
    glVertexAttribPointer(Gles3Program::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(Gles3Program::kUV, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(Gles3Program::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

// Makes the context current first, since GL names can only be deleted in a context that owns them.
Gles3Backend::~Gles3Backend() {
    window_.MakeCurrent();
    for (auto& [uid, tex] : state_->textures) glDeleteTextures(1, &tex.name);
    // Cleared here because Gles3Program's destructor calls GL as well.
    state_->programs.clear();
    glDeleteBuffers(1, &state_->vbo);
    glDeleteBuffers(1, &state_->ibo);
    glDeleteVertexArrays(1, &state_->vao);
}

PixelSize Gles3Backend::targetSize() const {
    return window_.drawableSize();
}

// Keeps a pointer to the frame, not a copy: the caller must keep it alive and unmoved for as long
// as ReadPixels may redraw it.
void Gles3Backend::Submit(const RenderFrame& frame) {
    last_ = &frame;
    presented_ = false;
    Draw(frame);
    // After drawing, so the sweep runs once per submitted frame and not on the redraws that
    // ReadPixels makes.
    state_->ForgetDeadTextures();
}

// Uploads ahead of time, so the first draw with this texture finds it cached. Null is ignored.
void Gles3Backend::Upload(const TexturePtr& texture) {
    if (texture) state_->TextureFor(texture);
}

// Draws the whole frame into the back buffer, setting the state it depends on each time. Both
// Submit and ReadPixels call it, so it must not change the frame or the presented_ flag.
void Gles3Backend::Draw(const RenderFrame& frame) {
    State& s = *state_;
    glBindVertexArray(s.vao);
    // Unlike the index buffer, this binding is not part of the vertex array object and has to be
    // restored before the upload.
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.vertices.size() * sizeof(Vertex)),
                 frame.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(frame.indices.size() * sizeof(uint32_t)),
                 frame.indices.data(), GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // mirroring by negative scale turns triangles around
    glEnable(GL_BLEND);
    // glClear ignores the viewport but obeys the scissor box, so the box is what confines a
    // camera's clear.
    glEnable(GL_SCISSOR_TEST);

    // Nothing drawn where no camera looks: black, as a fresh window shows.
    glViewport(0, 0, frame.target.width, frame.target.height);
    glScissor(0, 0, frame.target.width, frame.target.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    for (const CameraPass& pass : frame.passes) {
        const PixelRect& vp = pass.viewport;
        glViewport(vp.x, vp.y, vp.width, vp.height);
        // The clear covers the camera's own rectangle only, as its drawing does.
        glScissor(vp.x, vp.y, vp.width, vp.height);
        // A pass without a clear colour draws over what earlier passes left.
        if (pass.clearColor) {
            const Color& c = *pass.clearColor;
            // Premultiplied like everything else in the buffer: red at alpha 0.5 clears to (0.5,
            // 0, 0, 0.5).
            glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        for (const DrawBatch& batch : pass.batches) {
            // The first item supplies material, texture and parameters for the whole batch, so a
            // batch may only join items that agree on them.
            const DrawItem& item = pass.items[batch.firstItem];
            const Shader& shader = item.material ? *item.material->shader : Shader::Sprite();
            Gles3Program* program = s.ProgramFor(shader);
            if (!program) continue;
            glUseProgram(program->id());
            // The location is -1 if the program has no such uniform; GL ignores the call then.
            glUniformMatrix4fv(program->viewProjection(), 1, GL_FALSE,
                               pass.viewProjection.m.data());
            // A negative unit marks a plain value; the rest are samplers. Unit 0 takes the item's
            // own texture, the other units take the material's texture with the same property id.
            for (const Gles3Uniform& u : program->uniforms()) {
                if (u.textureUnit < 0) {
                    s.SetUniform(u, item, pass);
                    continue;
                }
                TexturePtr texture;
                if (u.textureUnit == 0)
                    texture = item.texture;
                else if (item.material)
                    for (const auto& [id, tex] : item.material->textures())
                        if (id == u.propertyId) texture = tex;
                // Selected before TextureFor runs, because an upload binds on the active unit and
                // would otherwise replace another sampler's texture.
                glActiveTexture(GL_TEXTURE0 + u.textureUnit);
                glBindTexture(GL_TEXTURE_2D, s.TextureFor(texture));
            }
            // Back to unit 0, where an upload outside drawing then binds.
            glActiveTexture(GL_TEXTURE0);
            // Additive adds the source colour and keeps the target's alpha. The normal mode is
            // source + target * (1 - source alpha), with no factor of alpha on the source because
            // it is already multiplied in.
            if (item.material && item.material->blend == BlendMode::Additive)
                glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // With an index buffer bound, the last argument is a byte offset: firstIndex 6 becomes
            // 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(batch.firstIndex) *
                                                   sizeof(uint32_t)));
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    // The message holds only the code, so WarnOnce reports each distinct error once, not every
    // frame.
    if (GLenum err = glGetError(); err != GL_NO_ERROR) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", err);
        s.WarnOnce(std::string("GLES3 reported error ") + code + " while drawing a frame");
    }
}

void Gles3Backend::Present() {
    // A swap flushes a window's frame, but the swap of an off-screen surface (a pbuffer, as
    // SDL's offscreen driver makes) does nothing: a software rasteriser then keeps every
    // frame's draws queued, tens of megabytes a second. A flush now and then sends them on;
    // not every frame, which would rasterise every frame that nobody reads.
    if (++presents_ % kFlushEveryPresents == 0) glFlush();
    window_.SwapBuffers();
    // Tells ReadPixels that it has to draw again before reading.
    presented_ = true;
}

std::optional<Image> Gles3Backend::ReadPixels() {
    // After a swap the back buffer's content is undefined; the kept frame draws the same.
    if (presented_ && last_) Draw(*last_);
    PixelSize size = window_.drawableSize();
    Image image(size.width, size.height);
    std::vector<uint8_t> raw(static_cast<size_t>(size.width) * size.height * 4);
    // RGBA rows are already multiples of 4 bytes, so raw is filled without gaps.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's rows start at the bottom, PNG rows at the top; the framebuffer is premultiplied.
    for (int y = 0; y < size.height; ++y) {
        // With a height of 768, image row 0 comes from GL row 767.
        const uint8_t* src = &raw[static_cast<size_t>(size.height - 1 - y) * size.width * 4];
        for (int x = 0; x < size.width; ++x) {
            const uint8_t* p = src + x * 4;
            Color32 c{p[0], p[1], p[2], p[3]};
            // Alpha 255 needs no division, and alpha 0 cannot be divided by; both are copied as
            // they are.
            if (c.a > 0 && c.a < 255) {
                auto un = [a = c.a](uint8_t v) {
                    // Rounds to nearest: 100 at alpha 128 gives (25500 + 64) / 128 = 199. Additive
                    // blending can raise a channel above its alpha, so the result is capped: 200
                    // at alpha 100 would give 510.
                    return static_cast<uint8_t>(std::min(255, (v * 255 + a / 2) / a));
                };
                c = {un(c.r), un(c.g), un(c.b), c.a};
            }
            image.SetPixel(x, y, c);
        }
    }
    return image;
}

// Blocks until the GPU has completed the commands issued so far.
void Gles3Backend::Finish() {
    glFinish();
}

std::string Gles3Backend::deviceDescription() const {
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        // glGetString may return null, from which a std::string must not be built.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + " (" + str(GL_RENDERER) + ")";
}

}  // namespace engine
