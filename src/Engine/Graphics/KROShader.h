#pragma once
// A GLSL stage built from one source file, and a program linked from a vertex and a fragment stage.
// Uniforms are looked up by name at every upload; a name the program does not use is silently ignored.
#include "Engine/Core/KROBase.h"

#include <cstdint>
#include <string>

namespace KRO
{

struct KRVec2;
struct KRVec4;
struct KRMtx44;
template <typename T> class TResource;

class Shader : public IBase
{
    KRO_RTTI(Shader, IBase)
  public:
    static constexpr int32_t kVertex = 0;
    static constexpr int32_t kFragment = 1;
    static constexpr int32_t kUnknown = 2;

    // Keeps the path and reads the whole file into mSource; a file that cannot be opened leaves it empty.
    void ReadShaderSource(const std::string& path);
    // Compiles mSource (nothing when empty), creating the GL shader of mType's stage first if needed.
    // A failure shows the driver's log in a box captioned "Shader Compilation Error: <path>".
    void CompileShader();

    uint32_t mShaderId = 0;
    std::string mSource;
    std::string mFilePath;
    int32_t mType = kUnknown;
};

class ShaderProgram : public IBase
{
    KRO_RTTI(ShaderProgram, IBase)
  public:
    // Creates the GL program object; both slots empty. The destructor deletes nothing: the program lives
    // with the process and the shaders belong to their resources.
    ShaderProgram();

    // Detaches the shader of slot 0 (vertex) or 1 (fragment) from the program; 2 detaches both.
    // Empty slots, and resources holding no shader, are skipped.
    void DetachShader(int32_t slot);
    // Attaches the shaders of the filled slots, links, reports a failure in a "Shader Linking Error" box,
    // then detaches them again (the program keeps its linked code).
    void LinkProgram();

    void SetUniform(const char* name, float value);
    void SetUniform(const char* name, const KRVec2& value);
    void SetUniform(const char* name, const KRVec4& value);
    // Engine matrices are row-major, so they go up with the transpose flag set.
    void SetUniform(const char* name, const KRMtx44& value);
    // Sampler units.
    void SetUniform(const char* name, int value);

    uint32_t mProgramId = 0;
    // The shader resources attached, indexed by the shader's own stage (vertex, fragment); not owned.
    TResource<Shader>* mShaders[2] = {nullptr, nullptr};
};

} // namespace KRO
