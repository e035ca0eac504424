/*
 * Opens a hidden SDL window with an OpenGL context and an offscreen framebuffer, from which pixels
 * are read back or written to a PNG. Get builds all of it on first use; when a step fails, the
 * reason goes to gError and the caller gets null. Bind has to come before ResetState and the
 * reading methods, since they act on whichever framebuffer is bound.
 */
#include "GLTestContext.h"

#include <GL/glew.h>
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stb_image_write.h>

#ifndef KRO_ARTIFACT_DIR
#define KRO_ARTIFACT_DIR "artifacts"
#endif

namespace KRO::Test
{

namespace
{
std::string gError;

// Clamps before scaling, so -0.2 gives 0 and 1.5 gives 255. lround takes halves away from zero:
// 0.5 becomes 127.5 and then 128.
int ToByte(float v)
{
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

GLTestContext* Create(int width, int height)
{
    // A test killed by ctest's timeout must not hang in SDL's signal handling.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        gError = std::string("SDL_Init failed: ") + SDL_GetError();
        return nullptr;
    }
    // SDL uses these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    SDL_Window* window = SDL_CreateWindow("Fraygrove GL test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                          height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
    {
        gError = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
    {
        gError = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // Must be set before glewInit: it makes GLEW load entry points that the driver's extension
    // string does not announce.
    glewExperimental = GL_TRUE;
    GLenum glewStatus = glewInit();
    // glewInit probes with calls a core profile rejects; drop what it leaves behind.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    // The pointer is tested as well as the status, because a null glCreateShader would crash at
    // the first shader.
    if (glewStatus != GLEW_OK || !glCreateShader)
    {
        gError = "GLEW could not load the OpenGL entry points";
        return nullptr;
    }

    auto* gl = new GLTestContext;
    gl->mWidth = width;
    gl->mHeight = height;
    gl->mWindow = window;
    gl->mContext = context;
    glGenFramebuffers(1, &gl->mFramebuffer);
    // GL_FRAMEBUFFER sets the draw and read targets together, so glReadPixels takes its pixels
    // from the same place drawing goes to.
    glBindFramebuffer(GL_FRAMEBUFFER, gl->mFramebuffer);
    glGenRenderbuffers(1, &gl->mColorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, gl->mColorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gl->mColorBuffer);
    glGenRenderbuffers(1, &gl->mDepthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, gl->mDepthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gl->mDepthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        gError = "the RGBA8 test framebuffer is incomplete";
        return nullptr;
    }
    return gl;
}
} // namespace

Rgba ToRgba8(float r, float g, float b, float a)
{
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

// A failure is kept too: the static stays null, so later calls return null without another
// attempt, and Error still gives the reason.
GLTestContext* GLTestContext::Get(int width, int height)
{
    // Lives until the process ends: GL objects made by one test may be used by the next.
    static GLTestContext* context = Create(width, height);
    return context;
}

const std::string& GLTestContext::Error()
{
    return gError;
}

void GLTestContext::Bind()
{
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(mWindow), static_cast<SDL_GLContext>(mContext));
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
}

void GLTestContext::BindWindow()
{
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(mWindow), static_cast<SDL_GLContext>(mContext));
    // Framebuffer 0 is the window's own and has no GL_COLOR_ATTACHMENT0, which ReadPixel and
    // ReadAll select, so call Bind again before using them.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLTestContext::Swap()
{
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(mWindow));
}

void GLTestContext::ResetState()
{
    glViewport(0, 0, mWidth, mHeight);
    glScissor(0, 0, mWidth, mHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // glClear obeys the scissor test, so this has to be off before the clear below for the whole
    // target to be wiped.
    glDisable(GL_SCISSOR_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glUseProgram(0);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Empties the error queue, so a later glGetError reports only what happened after the reset.
    while (glGetError() != GL_NO_ERROR)
    {
    }
}

Rgba GLTestContext::ReadPixel(int x, int y) const
{
    // Starts at zero, so a read that GL rejects comes back as transparent black instead of stack
    // contents.
    uint8_t px[4] = {};
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return {px[0], px[1], px[2], px[3]};
}

std::vector<uint8_t> GLTestContext::ReadAll() const
{
    // The cast widens the product before it can overflow int. The default 320 x 240 target needs
    // 307200 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(mWidth) * mHeight * 4);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Rows must be packed without padding to fit the buffer. An alignment of 8 left by other code
    // would pad a 321 pixel row from 1284 to 1288 bytes and write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool GLTestContext::SavePng(const std::string& path) const
{
    std::vector<uint8_t> pixels = ReadAll();
    // Framebuffer rows come bottom first; the file wants the top row first. The stride trick writes the
    // rows in reverse without touching stb's global flip flag.
    const int stride = mWidth * 4;
    // At 320 x 240 the stride is 1280, so the top row starts at byte 305920 and stb steps back
    // 1280 bytes for each following row.
    const uint8_t* lastRow = pixels.data() + static_cast<size_t>(stride) * (mHeight - 1);
    return stbi_write_png(path.c_str(), mWidth, mHeight, 4, lastRow, -stride) != 0;
}

std::string GLTestContext::ArtifactDir()
{
    // The error_code overload keeps a failure from throwing; an existing directory is not an
    // error.
    std::error_code ignored;
    std::filesystem::create_directories(KRO_ARTIFACT_DIR, ignored);
    return KRO_ARTIFACT_DIR;
}
} // namespace KRO::Test
