#pragma once
// A GLSL stage built from one source file, and a program linked from a vertex and a fragment stage.
// A program asks the driver for a uniform's location once per name and link, and keeps it; a name the program
// does not use is silently ignored.
#include "Engine/Core/KROBase.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

    // The uniforms every drawable sets, by slot, so the draw path names none of them.
    enum Uniform : int32_t
    {
        kMtxModel,
        kMtxViewProj,
        kTime,
        kGlobalTime,
        kModulationColor,
        kNoiseTex,
        kDiffuse,
        kOffset,
        kScale,
        kFilled,
        kUniformCount
    };
    // The name the shaders use for a slot ("mtxModel", "uModulationColor", "ts_diffuse", ...).
    static const char* UniformName(Uniform slot);

    void SetUniform(const char* name, float value);
    void SetUniform(const char* name, const KRVec2& value);
    void SetUniform(const char* name, const KRVec4& value);
    // Engine matrices are row-major, so they go up with the transpose flag set.
    void SetUniform(const char* name, const KRMtx44& value);
    // Sampler units.
    void SetUniform(const char* name, int value);
    // The same through a slot.
    void SetUniform(Uniform slot, float value);
    void SetUniform(Uniform slot, const KRVec2& value);
    void SetUniform(Uniform slot, const KRVec4& value);
    void SetUniform(Uniform slot, const KRMtx44& value);
    void SetUniform(Uniform slot, int value);

    // The location of a uniform (-1 when the program has none of that name), from the driver on first use
    // after each link.
    int32_t Location(const char* name);
    int32_t Location(Uniform slot);
    // Counts the links, so what was derived from a linked program can tell it is out of date.
    uint32_t LinkCount() const { return mLinkCount; }

    uint32_t mProgramId = 0;
    // The shader resources attached, indexed by the shader's own stage (vertex, fragment); not owned.
    TResource<Shader>* mShaders[2] = {nullptr, nullptr};

  private:
    static constexpr int32_t kUnresolved = -2;
    int32_t mSlots[kUniformCount] = {kUnresolved, kUnresolved, kUnresolved, kUnresolved, kUnresolved,
                                     kUnresolved, kUnresolved, kUnresolved, kUnresolved, kUnresolved};
    std::vector<std::pair<std::string, int32_t>> mLocations;
    uint32_t mLinkCount = 0;
};

} // namespace KRO
