/*
 * Bridges the engine to Dear ImGui through one set of GL objects held in gDevice. SetUpGui makes
 * the library context before the device objects, because the font texture is baked from that
 * context's atlas. In each frame FeedGuiInput fills the input record and opens a GUI frame, which
 * RenderGuiDrawData later closes, uploads and draws, so the two must alternate. The character,
 * scissor and projection helpers keep no state and call neither GL nor the library.
 */
#include "Engine/Graphics/KROGUI.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Platform/KROWindow.h"

#include <GL/glew.h>
#include <cstring>
#include <imgui.h>

namespace KRO
{

bool (*gCapsLockToggled)() = nullptr;

namespace
{
// Zero names and -1 locations mean "not made": GL never hands out 0 for these objects, and -1 is
// its answer for a name the program lacks. A nonzero mProgram also stands for the whole set being
// built.
struct GuiDevice
{
    GLuint mProgram = 0;
    GLuint mVertexShader = 0;
    GLuint mFragmentShader = 0;
    GLint mTextureLocation = -1;
    GLint mProjectionLocation = -1;
    GLint mPositionLocation = -1;
    GLint mUVLocation = -1;
    GLint mColorLocation = -1;
    GLuint mVBO = 0;
    GLuint mIBO = 0;
    GLuint mVAO = 0;
    GLuint mFontTexture = 0;
};
GuiDevice gDevice;

// The uniform and attribute names must match the strings CreateGuiDeviceObjects looks up; a name
// changed on one side only gives location -1.
const char* const kVertexSource = "#version 330\n"
                                  "uniform mat4 ProjMtx;\n"
                                  "in vec2 Position;\n"
                                  "in vec2 UV;\n"
                                  "in vec4 Color;\n"
                                  "out vec2 Frag_UV;\n"
                                  "out vec4 Frag_Color;\n"
                                  "void main()\n"
                                  "{\n"
                                  "\tFrag_UV = UV;\n"
                                  "\tFrag_Color = Color;\n"
                                  "\tgl_Position = ProjMtx * vec4(Position.xy,0,1);\n"
                                  "}\n";

// The library's solid shapes sample a white texel of the font atlas, so this one multiplication
// serves both text and plain fills.
const char* const kFragmentSource = "#version 330\n"
                                    "uniform sampler2D Texture;\n"
                                    "in vec2 Frag_UV;\n"
                                    "in vec4 Frag_Color;\n"
                                    "out vec4 Out_Color;\n"
                                    "void main()\n"
                                    "{\n"
                                    "\tOut_Color = Frag_Color * texture( Texture, Frag_UV.st);\n"
                                    "}\n";

// The smallest frame time handed to the library, which refuses a zero step after its first frame.
constexpr float kMinGuiDeltaTime = 1e-6f;

// Resets gDevice after deleting, so a second call finds only zeros and makes no GL calls, and
// CreateGuiDeviceObjects could build a new set afterwards.
void DestroyGuiDeviceObjects()
{
    if (gDevice.mVBO)
        glDeleteBuffers(1, &gDevice.mVBO);
    if (gDevice.mIBO)
        glDeleteBuffers(1, &gDevice.mIBO);
    if (gDevice.mVAO)
        glDeleteVertexArrays(1, &gDevice.mVAO);
    if (gDevice.mFontTexture)
        glDeleteTextures(1, &gDevice.mFontTexture);
    // The shaders are made together with the program, so its name answers for all three. Deleting
    // an attached shader only flags it; it goes when the program does.
    if (gDevice.mProgram)
    {
        glDeleteShader(gDevice.mVertexShader);
        glDeleteShader(gDevice.mFragmentShader);
        glDeleteProgram(gDevice.mProgram);
    }
    gDevice = GuiDevice{};
}

// The fixed part of the GUI's render state (step 3 of drawing), also re-applied when a draw list asks for it.
void SetUpGuiRenderState(const float projection[16])
{
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The projection flips y and with it the triangle winding, so culling could drop widgets.
    // Depth testing is off because widgets overlap by draw order alone.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glUseProgram(gDevice.mProgram);
    // The 0 means texture unit 0, selected above. Uniform calls act on the current program, so
    // glUseProgram has to come first.
    glUniform1i(gDevice.mTextureLocation, 0);
    glUniformMatrix4fv(gDevice.mProjectionLocation, 1, GL_FALSE, projection);
    glBindVertexArray(gDevice.mVAO);
}
} // namespace

GUI::~GUI()
{
    // The GL deletes inside need a current GL context whenever device objects exist.
    DestroyGuiDeviceObjects();
    if (ImGui::GetCurrentContext())
        ImGui::DestroyContext();
}

void SetUpGui()
{
    // The returned object is not used here; its destructor is what releases the context and the
    // device objects.
    GetInstance<GUI>();
    if (!ImGui::GetCurrentContext())
        ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // The working folder is the game's data root; the GUI keeps no settings file there.
    io.IniFilename = nullptr;
    // Each value is an index into io.KeysDown, which FeedGuiInput fills by the codes in mDownKeys,
    // so both must use the same numbering: with Tab at 9 the library reads KeysDown[9].
    io.KeyMap[ImGuiKey_Tab] = 9;
    io.KeyMap[ImGuiKey_LeftArrow] = 37;
    io.KeyMap[ImGuiKey_RightArrow] = 39;
    io.KeyMap[ImGuiKey_UpArrow] = 38;
    io.KeyMap[ImGuiKey_DownArrow] = 40;
    io.KeyMap[ImGuiKey_PageUp] = 33;
    io.KeyMap[ImGuiKey_PageDown] = 34;
    io.KeyMap[ImGuiKey_Home] = 36;
    io.KeyMap[ImGuiKey_End] = 35;
    io.KeyMap[ImGuiKey_Insert] = 45;
    io.KeyMap[ImGuiKey_Delete] = 46;
    io.KeyMap[ImGuiKey_Backspace] = 8;
    io.KeyMap[ImGuiKey_Space] = 32;
    io.KeyMap[ImGuiKey_Enter] = 13;
    io.KeyMap[ImGuiKey_Escape] = 27;
    // Shares 13 with Enter, so the library sees both keys go down and up together.
    io.KeyMap[ImGuiKey_KeyPadEnter] = 13;
    // The library needs these letters for its Ctrl shortcuts: select all, copy, paste, cut, redo
    // and undo.
    io.KeyMap[ImGuiKey_A] = 65;
    io.KeyMap[ImGuiKey_C] = 67;
    io.KeyMap[ImGuiKey_V] = 86;
    io.KeyMap[ImGuiKey_X] = 88;
    io.KeyMap[ImGuiKey_Y] = 89;
    io.KeyMap[ImGuiKey_Z] = 90;
    // Only meaningful to desktops with an input-method window handle; ours positions nothing.
    io.ImeWindowHandle = nullptr;
    CreateGuiDeviceObjects();
}

void CreateGuiDeviceObjects()
{
    // A repeated call stops here; otherwise it would overwrite the names in gDevice and leak the
    // first set.
    if (gDevice.mProgram)
        return;
    GLint lastTexture = 0, lastArrayBuffer = 0, lastVertexArray = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &lastArrayBuffer);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &lastVertexArray);

    gDevice.mProgram = glCreateProgram();
    gDevice.mVertexShader = glCreateShader(GL_VERTEX_SHADER);
    gDevice.mFragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(gDevice.mVertexShader, 1, &kVertexSource, nullptr);
    glShaderSource(gDevice.mFragmentShader, 1, &kFragmentSource, nullptr);
    glCompileShader(gDevice.mVertexShader);
    glCompileShader(gDevice.mFragmentShader);
    glAttachShader(gDevice.mProgram, gDevice.mVertexShader);
    glAttachShader(gDevice.mProgram, gDevice.mFragmentShader);
    glLinkProgram(gDevice.mProgram);

    gDevice.mTextureLocation = glGetUniformLocation(gDevice.mProgram, "Texture");
    gDevice.mProjectionLocation = glGetUniformLocation(gDevice.mProgram, "ProjMtx");
    gDevice.mPositionLocation = glGetAttribLocation(gDevice.mProgram, "Position");
    gDevice.mUVLocation = glGetAttribLocation(gDevice.mProgram, "UV");
    gDevice.mColorLocation = glGetAttribLocation(gDevice.mProgram, "Color");

    glGenBuffers(1, &gDevice.mVBO);
    glGenBuffers(1, &gDevice.mIBO);
    glGenVertexArrays(1, &gDevice.mVAO);
    // The vertex array records the attribute setup, and each pointer call captures the buffer
    // bound to GL_ARRAY_BUFFER at that moment. Both binds must therefore come before the attribute
    // calls; drawing then needs only the vertex array.
    glBindVertexArray(gDevice.mVAO);
    glBindBuffer(GL_ARRAY_BUFFER, gDevice.mVBO);
    // A driver that rejected the program reports the attributes as -1; enabling those would only raise errors.
    const GLint attributes[] = {gDevice.mPositionLocation, gDevice.mUVLocation, gDevice.mColorLocation};
    for (GLint location : attributes)
        if (location >= 0)
            glEnableVertexAttribArray(static_cast<GLuint>(location));
    if (gDevice.mPositionLocation >= 0)
        glVertexAttribPointer(gDevice.mPositionLocation, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                              reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, pos)));
    if (gDevice.mUVLocation >= 0)
        glVertexAttribPointer(gDevice.mUVLocation, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                              reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, uv)));
    // The colour is four packed bytes, normalised on the way in: 255 reaches the shader as 1.0.
    if (gDevice.mColorLocation >= 0)
        glVertexAttribPointer(gDevice.mColorLocation, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                              reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, col)));

    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // Builds the atlas if that has not happened yet, with the default font when none was added.
    // The pixels belong to the atlas and must be uploaded before ClearTexData frees them.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &gDevice.mFontTexture);
    glBindTexture(GL_TEXTURE_2D, gDevice.mFontTexture);
    // GL's default minifying filter expects mipmaps. Only level 0 is uploaded, so without this
    // line the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The library carries the GL name as an opaque id; it comes back as cmd.TextureId, which
    // RenderGuiDrawData casts to a texture name again.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(gDevice.mFontTexture)));
    // The font source data and the CPU pixels are no longer needed after the upload. Glyph metrics
    // stay in the atlas for text layout.
    io.Fonts->ClearInputData();
    io.Fonts->ClearTexData();

    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(lastArrayBuffer));
    glBindVertexArray(static_cast<GLuint>(lastVertexArray));
}

// Special codes go through the switch, then letters and keypad digits are converted, and the rest
// pass through unchanged because their code already is the character: 49 gives '1'. Caps Lock and
// Shift are consulted for letters only.
uint16_t GuiCharacterFor(uint8_t code, bool capsOn, bool shiftHeld)
{
    switch (code)
    {
    // Backspace, the arrows and Delete act through io.KeysDown instead. Passed through as
    // characters, 37 would type '%' and 46 would type '.'.
    case 0:
    case 8:
    case 37:
    case 38:
    case 39:
    case 40:
    case 46:
        return 0;
    case 106:
        return '*';
    case 107:
    case 187:
        return '+';
    case 109:
    case 189:
        return '-';
    case 110:
    case 190:
        return '.';
    case 111:
        return '/';
    case 186:
        return ';';
    case 188:
        return ',';
    default:
        break;
    }
    // Letter codes equal upper-case ASCII, and adding 32 gives lower case: 65 becomes 97, 'a'.
    // Caps Lock and Shift together still give upper case.
    if (code >= 65 && code <= 90)
        return (!capsOn && !shiftHeld) ? static_cast<uint16_t>(code + 32) : code;
    // Keypad digits: 96 gives '0' and 105 gives '0' + 9, which is '9'.
    if (code >= 96 && code <= 105)
        return static_cast<uint16_t>('0' + (code - 96));
    return code;
}

// Keys that type nothing leave no gap: {8, 65} without Caps Lock or Shift gives just 'a'.
std::vector<uint16_t> GuiCharactersFor(const std::vector<uint8_t>& pressedKeys, bool capsOn, bool shiftHeld)
{
    std::vector<uint16_t> characters;
    for (uint8_t code : pressedKeys)
        if (uint16_t c = GuiCharacterFor(code, capsOn, shiftHeld))
            characters.push_back(c);
    return characters;
}

// GL measures from the bottom-left, so the box starts at framebufferHeight - y2: clip (10, 20,
// 110, 70) at height 600 gives x 10, y 530, size 100 by 50. Sizes are truncated after the
// subtraction, so x1 10.5 and x2 20.25 give width 9.
GuiScissor GuiScissorRect(float x1, float y1, float x2, float y2, float framebufferHeight)
{
    return {static_cast<int32_t>(x1), static_cast<int32_t>(framebufferHeight - y2), static_cast<int32_t>(x2 - x1),
            static_cast<int32_t>(y2 - y1)};
}

// Width and height are divisors and must not be zero. At 800 by 600, x = 400 maps to 400 * 2 / 800
// - 1 = 0, and y = 600 maps to -2 + 1 = -1, the bottom edge.
void GuiProjection(float width, float height, float out[16])
{
    const float projection[16] = {
        2.0f / width, 0.0f, 0.0f,  0.0f, 0.0f,  -2.0f / height, 0.0f, 0.0f,
        0.0f,         0.0f, -1.0f, 0.0f, -1.0f, 1.0f,           0.0f, 1.0f,
    };
    std::memcpy(out, projection, sizeof projection);
}

void FeedGuiInput()
{
    if (!ImGui::GetCurrentContext())
        return;
    ImGuiIO& io = ImGui::GetIO();
    const Window* window = GetInstance<Window>();
    const Input* input = GetInstance<Input>();
    const float width = static_cast<float>(window->mWidth);
    const float height = static_cast<float>(window->mHeight);
    io.DisplaySize = ImVec2(width, height);
    // At scale 1, GUI units and framebuffer pixels are the same, so ScaleClipRects later leaves
    // the clip rectangles as they are.
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    const float dt = static_cast<float>(GetInstance<FRC>()->mDt);
    // Testing for "greater" sends a zero, negative or NaN step to the minimum alike.
    io.DeltaTime = dt > kMinGuiDeltaTime ? dt : kMinGuiDeltaTime;

    // Input keeps the cursor relative to the client centre with y up; the GUI wants pixels from the top-left.
    if (input->mbMouseInWindow)
        io.MousePos = ImVec2(input->mMousePos.x + width * 0.5f, height * 0.5f - input->mMousePos.y);
    else
        io.MousePos = ImVec2(-1.0f, -1.0f);
    io.MouseDown[0] = input->mMouseButtons[0] != 0;
    io.MouseDown[1] = input->mMouseButtons[1] != 0;
    io.MouseWheel = input->mWheel;

    // Clearing first keeps a key released since the last feed from staying down. The 256 entries
    // cover every index a uint8_t code can give.
    std::memset(io.KeysDown, 0, 256 * sizeof(io.KeysDown[0]));
    for (uint8_t code : input->mDownKeys)
        io.KeysDown[code] = true;

    // Caps Lock counts when it is toggled on and its key is not being held.
    const bool capsOn = gCapsLockToggled && gCapsLockToggled() && input->mKeys[kVkCapital] == 0;
    const bool shiftHeld = input->mKeys[kVkShift] != 0;
    for (uint16_t c : GuiCharactersFor(input->mPressedKeys, capsOn, shiftHeld))
        io.AddInputCharacterUTF16(c);

    io.KeyCtrl = input->mKeys[kVkControl] != 0;
    io.KeyShift = shiftHeld;
    // NewFrame consumes the input record, so everything above has to be written before it.
    ImGui::NewFrame();
}

void RenderGuiDrawData()
{
    if (!ImGui::GetCurrentContext())
        return;
    // Runs before the program check, so the frame opened by FeedGuiInput is closed even when
    // nothing can be drawn.
    ImGui::Render();
    ImDrawData* drawData = ImGui::GetDrawData();
    if (!drawData || !gDevice.mProgram)
        return;

    GLint lastProgram = 0, lastTexture = 0, lastArrayBuffer = 0, lastElementBuffer = 0, lastVertexArray = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &lastProgram);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &lastArrayBuffer);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &lastElementBuffer);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &lastVertexArray);
    const GLboolean lastDepthTest = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean lastCullFace = glIsEnabled(GL_CULL_FACE);
    const GLboolean lastBlend = glIsEnabled(GL_BLEND);

    ImGuiIO& io = ImGui::GetIO();
    drawData->ScaleClipRects(io.DisplayFramebufferScale);
    float projection[16];
    GuiProjection(io.DisplaySize.x, io.DisplaySize.y, projection);
    SetUpGuiRenderState(projection);
    const float framebufferHeight = io.DisplayFramebufferScale.y * io.DisplaySize.y;

    for (int n = 0; n < drawData->CmdListsCount; ++n)
    {
        const ImDrawList* list = drawData->CmdLists[n];
        // One buffer pair serves every list: each upload replaces the previous contents, whose
        // draws have already been issued.
        glBindBuffer(GL_ARRAY_BUFFER, gDevice.mVBO);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        // This binding is stored in the GUI's vertex array, which SetUpGuiRenderState has bound,
        // and glDrawElements takes its indices from there.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gDevice.mIBO);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        size_t offset = 0;
        for (const ImDrawCmd& cmd : list->CmdBuffer)
        {
            if (cmd.UserCallback == ImDrawCallback_ResetRenderState)
            {
                // The library's marker for "set your state up again"; it is no function to call.
                SetUpGuiRenderState(projection);
            }
            else if (cmd.UserCallback)
            {
                // A callback may leave GL state changed; the reset marker handled above is how the
                // code that queued it gets the GUI state back.
                cmd.UserCallback(list, &cmd);
            }
            else
            {
                glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.TextureId)));
                const GuiScissor box =
                    GuiScissorRect(cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z, cmd.ClipRect.w, framebufferHeight);
                glScissor(box.mX, box.mY, box.mWidth, box.mHeight);
                // GL_UNSIGNED_SHORT requires ImDrawIdx to be 16 bits wide, the library's default.
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), GL_UNSIGNED_SHORT,
                               reinterpret_cast<const void*>(offset));
            }
            // The offset counts bytes, not indices: after a command of 6 two-byte indices the next
            // one starts at 12.
            offset += cmd.ElemCount * sizeof(ImDrawIdx);
        }
    }

    glUseProgram(static_cast<GLuint>(lastProgram));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    // Must come before the element buffer is rebound. That binding belongs to the bound vertex
    // array, so the other order would write the earlier index buffer into the GUI's array.
    glBindVertexArray(static_cast<GLuint>(lastVertexArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(lastArrayBuffer));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(lastElementBuffer));
    glDisable(GL_SCISSOR_TEST);
    // The GUI pass turned blending on and culling and depth testing off, so each is switched only
    // where the saved value was the opposite.
    if (!lastBlend)
        glDisable(GL_BLEND);
    if (lastCullFace)
        glEnable(GL_CULL_FACE);
    if (lastDepthTest)
        glEnable(GL_DEPTH_TEST);
}

} // namespace KRO
