#include "platform/sdl/GlGround.h"

#include <cstddef>
#include <vector>

#include "platform/Log.h"

#if !defined(__EMSCRIPTEN__)
#include <SDL_opengl.h>
#endif

namespace arc {

#if defined(__EMSCRIPTEN__)

struct GlGround::Gl {};
std::unique_ptr<GlGround> GlGround::Create(SDL_Renderer*) { return nullptr; }
GlGround::GlGround(SDL_Renderer* r, std::unique_ptr<Gl> g) : renderer(r), gl(std::move(g)) {}
GlGround::~GlGround() = default;
bool GlGround::Build() { return renderer && program && sizeUniform >= 0; }  // never made here
unsigned GlGround::CopyOf(SDL_Texture*, int, int) { return 0; }
void GlGround::Release(unsigned) {}
void GlGround::Draw(unsigned, const SDL_Vertex*, int, int, int) {}

#else

struct GlGround::Gl {
    void(APIENTRY* GetIntegerv)(GLenum, GLint*);
    void(APIENTRY* PushAttrib)(GLbitfield);
    void(APIENTRY* PopAttrib)();
    void(APIENTRY* PushClientAttrib)(GLbitfield);
    void(APIENTRY* PopClientAttrib)();
    void(APIENTRY* GenTextures)(GLsizei, GLuint*);
    void(APIENTRY* DeleteTextures)(GLsizei, const GLuint*);
    void(APIENTRY* BindTexture)(GLenum, GLuint);
    void(APIENTRY* TexParameteri)(GLenum, GLenum, GLint);
    void(APIENTRY* GetTexImage)(GLenum, GLint, GLenum, GLenum, void*);
    void(APIENTRY* TexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
    void(APIENTRY* PixelStorei)(GLenum, GLint);
    void(APIENTRY* Disable)(GLenum);
    void(APIENTRY* Viewport)(GLint, GLint, GLsizei, GLsizei);
    void(APIENTRY* DrawArrays)(GLenum, GLint, GLsizei);
    void(APIENTRY* Flush)();
    GLenum(APIENTRY* GetError)();
    PFNGLACTIVETEXTUREPROC ActiveTexture;
    PFNGLCREATESHADERPROC CreateShader;
    PFNGLSHADERSOURCEPROC ShaderSource;
    PFNGLCOMPILESHADERPROC CompileShader;
    PFNGLGETSHADERIVPROC GetShaderiv;
    PFNGLCREATEPROGRAMPROC CreateProgram;
    PFNGLATTACHSHADERPROC AttachShader;
    PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation;
    PFNGLLINKPROGRAMPROC LinkProgram;
    PFNGLGETPROGRAMIVPROC GetProgramiv;
    PFNGLDELETESHADERPROC DeleteShader;
    PFNGLDELETEPROGRAMPROC DeleteProgram;
    PFNGLUSEPROGRAMPROC UseProgram;
    PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation;
    PFNGLUNIFORM2FPROC Uniform2f;
    PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer;
    PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray;
    PFNGLDISABLEVERTEXATTRIBARRAYPROC DisableVertexAttribArray;
    PFNGLBINDBUFFERPROC BindBuffer;

    bool Load() {
        bool ok = true;
        auto get = [&ok](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_GL_GetProcAddress(name));
            ok = ok && fn != nullptr;
        };
        get(GetIntegerv, "glGetIntegerv");
        get(PushAttrib, "glPushAttrib");
        get(PopAttrib, "glPopAttrib");
        get(PushClientAttrib, "glPushClientAttrib");
        get(PopClientAttrib, "glPopClientAttrib");
        get(GenTextures, "glGenTextures");
        get(DeleteTextures, "glDeleteTextures");
        get(BindTexture, "glBindTexture");
        get(TexParameteri, "glTexParameteri");
        get(TexImage2D, "glTexImage2D");
        get(GetTexImage, "glGetTexImage");
        get(PixelStorei, "glPixelStorei");
        get(Disable, "glDisable");
        get(Viewport, "glViewport");
        get(DrawArrays, "glDrawArrays");
        get(Flush, "glFlush");
        get(GetError, "glGetError");
        get(ActiveTexture, "glActiveTexture");
        get(CreateShader, "glCreateShader");
        get(ShaderSource, "glShaderSource");
        get(CompileShader, "glCompileShader");
        get(GetShaderiv, "glGetShaderiv");
        get(CreateProgram, "glCreateProgram");
        get(AttachShader, "glAttachShader");
        get(BindAttribLocation, "glBindAttribLocation");
        get(LinkProgram, "glLinkProgram");
        get(GetProgramiv, "glGetProgramiv");
        get(DeleteShader, "glDeleteShader");
        get(DeleteProgram, "glDeleteProgram");
        get(UseProgram, "glUseProgram");
        get(GetUniformLocation, "glGetUniformLocation");
        get(Uniform2f, "glUniform2f");
        get(VertexAttribPointer, "glVertexAttribPointer");
        get(EnableVertexAttribArray, "glEnableVertexAttribArray");
        get(DisableVertexAttribArray, "glDisableVertexAttribArray");
        get(BindBuffer, "glBindBuffer");
        return ok;
    }
};

namespace {
constexpr GLuint POSITION = 0, COORDINATE = 1;

// Window pixels to the window's clip space; the texture's own colour, untinted. A fragment
// shader that only samples a texture is what Mesa's fast path recognises.
const char* VERTEX_SHADER = R"(#version 110
attribute vec2 position;
attribute vec2 coordinate;
uniform vec2 size;
varying vec2 uv;
void main() {
    uv = coordinate;
    gl_Position = vec4(position.x / size.x * 2.0 - 1.0, 1.0 - position.y / size.y * 2.0, 0.0, 1.0);
}
)";
const char* FRAGMENT_SHADER = R"(#version 110
uniform sampler2D image;
varying vec2 uv;
void main() {
    gl_FragColor = texture2D(image, uv);
}
)";

// The texture unit 0 binding, restored when it goes out of scope.
class KeptTexture {
public:
    explicit KeptTexture(const GlGround::Gl& g) : gl(g) {
        gl.GetIntegerv(GL_ACTIVE_TEXTURE, &active);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    }
    ~KeptTexture() {
        gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        gl.ActiveTexture(static_cast<GLenum>(active));
    }
    KeptTexture(const KeptTexture&) = delete;
    KeptTexture& operator=(const KeptTexture&) = delete;

private:
    const GlGround::Gl& gl;
    GLint active = GL_TEXTURE0, bound = 0;
};
}  // namespace

std::unique_ptr<GlGround> GlGround::Create(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || SDL_strcmp(info.name, "opengl") != 0) return nullptr;
    SDL_RenderFlush(renderer);  // SDL's context is current from here on
    if (!SDL_GL_GetCurrentContext()) return nullptr;
    auto gl = std::make_unique<Gl>();
    if (!gl->Load()) return nullptr;
    std::unique_ptr<GlGround> ground(new GlGround(renderer, std::move(gl)));
    if (!ground->Build()) return nullptr;
    return ground;
}

GlGround::GlGround(SDL_Renderer* r, std::unique_ptr<Gl> g) : renderer(r), gl(std::move(g)) {}

GlGround::~GlGround() {
    if (program) gl->DeleteProgram(program);
}

bool GlGround::Build() {
    GLint kept = 0;
    gl->GetIntegerv(GL_CURRENT_PROGRAM, &kept);
    auto compile = [this](GLenum type, const char* source) {
        const GLuint shader = gl->CreateShader(type);
        gl->ShaderSource(shader, 1, &source, nullptr);
        gl->CompileShader(shader);
        GLint ok = GL_FALSE;
        gl->GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok == GL_TRUE) return shader;
        gl->DeleteShader(shader);
        return 0u;
    };
    const GLuint vertex = compile(GL_VERTEX_SHADER, VERTEX_SHADER), fragment = compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    if (vertex && fragment) {
        program = gl->CreateProgram();
        gl->AttachShader(program, vertex);
        gl->AttachShader(program, fragment);
        gl->BindAttribLocation(program, POSITION, "position");
        gl->BindAttribLocation(program, COORDINATE, "coordinate");
        gl->LinkProgram(program);
        GLint linked = GL_FALSE;
        gl->GetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked == GL_TRUE) {
            sizeUniform = gl->GetUniformLocation(program, "size");
        } else {
            gl->DeleteProgram(program);
            program = 0;
        }
    }
    if (vertex) gl->DeleteShader(vertex);
    if (fragment) gl->DeleteShader(fragment);
    gl->UseProgram(static_cast<GLuint>(kept));
    if (!program || sizeUniform < 0) Debug::LogWarning("the ground shader did not build; ground is drawn through SDL");
    return program != 0 && sizeUniform >= 0;
}

unsigned GlGround::CopyOf(SDL_Texture* image, int width, int height) {
    if (!image || width <= 0 || height <= 0) return 0;
    std::vector<uint8_t> bgra(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    SDL_RenderFlush(renderer);
    while (gl->GetError() != GL_NO_ERROR) {
    }  // errors left by earlier calls are not this copy's
    KeptTexture kept(*gl);
    gl->PushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    gl->PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->PixelStorei(GL_PACK_ROW_LENGTH, 0);
    gl->PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // SDL binds its texture (and takes note that it did); its pixels come back in that layout.
    if (SDL_GL_BindTexture(image, nullptr, nullptr) != 0) {
        gl->PopClientAttrib();
        return 0;
    }
    gl->GetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgra.data());
    SDL_GL_UnbindTexture(image);
    GLuint texture = 0;
    gl->GenTextures(1, &texture);
    gl->BindTexture(GL_TEXTURE_2D, texture);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // GL_RGBA stored from blue-green-red-alpha bytes: Mesa keeps the bytes in that order.
    gl->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgra.data());
    gl->PopClientAttrib();
    if (gl->GetError() != GL_NO_ERROR) {
        gl->DeleteTextures(1, &texture);
        return 0;
    }
    return texture;
}

void GlGround::Release(unsigned texture) {
    if (!texture) return;
    SDL_RenderFlush(renderer);
    const GLuint t = texture;
    gl->DeleteTextures(1, &t);
}

void GlGround::Draw(unsigned texture, const SDL_Vertex* vertices, int count, int windowWidth, int windowHeight) {
    if (!texture || count <= 0) return;
    SDL_RenderFlush(renderer);  // SDL's draws so far land first
    GLint keptProgram = 0, keptBuffer = 0;
    gl->GetIntegerv(GL_CURRENT_PROGRAM, &keptProgram);
    gl->GetIntegerv(GL_ARRAY_BUFFER_BINDING, &keptBuffer);
    gl->PushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT | GL_VIEWPORT_BIT);
    gl->PushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    {
        KeptTexture kept(*gl);
        gl->Disable(GL_BLEND);
        gl->Disable(GL_SCISSOR_TEST);
        gl->Viewport(0, 0, windowWidth, windowHeight);
        gl->UseProgram(program);
        gl->Uniform2f(sizeUniform, static_cast<float>(windowWidth), static_cast<float>(windowHeight));
        gl->BindBuffer(GL_ARRAY_BUFFER, 0);
        gl->BindTexture(GL_TEXTURE_2D, texture);
        const auto* base = reinterpret_cast<const uint8_t*>(vertices);
        gl->VertexAttribPointer(POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(SDL_Vertex), base + offsetof(SDL_Vertex, position));
        gl->VertexAttribPointer(COORDINATE, 2, GL_FLOAT, GL_FALSE, sizeof(SDL_Vertex), base + offsetof(SDL_Vertex, tex_coord));
        gl->EnableVertexAttribArray(POSITION);
        gl->EnableVertexAttribArray(COORDINATE);
        gl->DrawArrays(GL_TRIANGLES, 0, count);
        // Mesa fills a 64-pixel tile on its fast path only when all that the batch draws in
        // it is such rectangles: the batch ends here, before anything is drawn over the ground.
        gl->Flush();
        gl->DisableVertexAttribArray(POSITION);
        gl->DisableVertexAttribArray(COORDINATE);
    }
    gl->PopClientAttrib();
    gl->PopAttrib();
    gl->BindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(keptBuffer));
    gl->UseProgram(static_cast<GLuint>(keptProgram));
}

#endif

}  // namespace arc
