/*
 * Turns GLSL text into GL shaders, links them into programs and writes uniform values. The working
 * order is ReadShaderSource, CompileShader, LinkProgram, then SetUniform with the program in use.
 * Locations go through two caches, a name list and a slot array, which each link empties because
 * old locations may no longer hold.
 */
#include "Engine/Graphics/KROShader.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Math/KRMtx44.h"
#include "Engine/Math/KRVec2.h"
#include "Engine/Math/KRVec4.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Resources/KROResource.h"

#include <GL/glew.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace KRO
{

void Shader::ReadShaderSource(const std::string& path)
{
    mFilePath = path;
    // Cleared before the open, so a failed read cannot leave the previous file's text to be
    // compiled under the new path.
    mSource.clear();
    std::ifstream file(path);
    if (!file)
        return;
    mSource.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void Shader::CompileShader()
{
    if (mSource.empty())
        return;
    // The GL object is kept across recompiles, so programs can go on referring to the same id.
    // mType counts only when the object is first created.
    if (!mShaderId)
        mShaderId = glCreateShader(mType == kVertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const char* source = mSource.c_str();
    glShaderSource(mShaderId, 1, &source, nullptr);
    glCompileShader(mShaderId);
    GLint status = GL_FALSE;
    glGetShaderiv(mShaderId, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE)
        return;
    GLint length = 0;
    glGetShaderiv(mShaderId, GL_INFO_LOG_LENGTH, &length);
    if (length < 1)
        return;
    // The additional zeroed byte keeps the log terminated whatever length the driver reports.
    std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
    glGetShaderInfoLog(mShaderId, length, nullptr, log.data());
    // The caption has room for 99 characters; a longer path is cut there.
    char caption[100];
    std::snprintf(caption, sizeof caption, "Shader Compilation Error: %s", mFilePath.c_str());
    ShowMessageBox(caption, log.data(), BoxButtons::Ok);
}

ShaderProgram::ShaderProgram()
{
    mProgramId = glCreateProgram();
}

void ShaderProgram::DetachShader(int32_t slot)
{
    for (int32_t i = 0; i < 2; ++i)
    {
        // Slot 0 lets only the first pass through and slot 1 only the second, while 2 lets both
        // through.
        if (slot != i && slot != 2)
            continue;
        const Shader* shader = mShaders[i] ? mShaders[i]->GetRawResource() : nullptr;
        if (shader && shader->mShaderId)
            glDetachShader(mProgramId, shader->mShaderId);
    }
}

void ShaderProgram::LinkProgram()
{
    // Remembers the ids that were really attached, so the detaching at the end matches them
    // exactly and skips empty slots.
    std::vector<GLuint> attached;
    for (TResource<Shader>* resource : mShaders)
    {
        const Shader* shader = resource ? resource->GetRawResource() : nullptr;
        if (shader && shader->mShaderId)
        {
            glAttachShader(mProgramId, shader->mShaderId);
            attached.push_back(shader->mShaderId);
        }
    }
    glLinkProgram(mProgramId);
    // A new link may place the uniforms anew.
    ++mLinkCount;
    // Both caches are dropped even when the link fails, so the next lookup asks the driver again.
    mLocations.clear();
    for (int32_t& slot : mSlots)
        slot = kUnresolved;
    GLint status = GL_FALSE;
    glGetProgramiv(mProgramId, GL_LINK_STATUS, &status);
    if (status != GL_TRUE)
    {
        GLint length = 0;
        glGetProgramiv(mProgramId, GL_INFO_LOG_LENGTH, &length);
        if (length > 0)
        {
            std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
            glGetProgramInfoLog(mProgramId, length, nullptr, log.data());
            ShowMessageBox("Shader Linking Error", log.data(), BoxButtons::Ok);
        }
    }
    for (GLuint id : attached)
        glDetachShader(mProgramId, id);
}

const char* ShaderProgram::UniformName(Uniform slot)
{
    // The order must follow the Uniform enum, since the slot is the index: kNoiseTex is 5 and
    // gives "noise_tex". Adding a slot means extending this table and the initializer of mSlots
    // together.
    static const char* const kNames[kUniformCount] = {
        "mtxModel",  "mtxViewProj", "time",   "GlobalTime", "uModulationColor",
        "noise_tex", "ts_diffuse",  "offset", "scale",      "filled"};
    return slot >= 0 && slot < kUniformCount ? kNames[slot] : "";
}

int32_t ShaderProgram::Location(const char* name)
{
    // A linear search over the names asked for since the last link. A missing uniform is stored
    // too, as -1, so it costs the driver one query; GL ignores writes to location -1.
    for (const auto& [known, location] : mLocations)
        if (known == name)
            return location;
    const int32_t location = glGetUniformLocation(mProgramId, name);
    mLocations.emplace_back(name, location);
    return location;
}

int32_t ShaderProgram::Location(Uniform slot)
{
    // kUnresolved is -2 so that it differs from -1, the driver's valid answer for an absent
    // uniform. The slot indexes the array directly and must be below kUniformCount.
    if (mSlots[slot] == kUnresolved)
        mSlots[slot] = glGetUniformLocation(mProgramId, UniformName(slot));
    return mSlots[slot];
}

// The location belongs to mProgramId, but glUniform writes into whichever program is in use. The
// caller must therefore have made this program current; the same holds for the other overloads.
void ShaderProgram::SetUniform(const char* name, float value)
{
    glUniform1f(Location(name), value);
    KRO_CHECK_GL();
}

void ShaderProgram::SetUniform(const char* name, const KRVec2& value)
{
    glUniform2f(Location(name), value.x, value.y);
    KRO_CHECK_GL();
}

void ShaderProgram::SetUniform(const char* name, const KRVec4& value)
{
    glUniform4f(Location(name), value.x, value.y, value.z, value.w);
    KRO_CHECK_GL();
}

void ShaderProgram::SetUniform(const char* name, const KRMtx44& value)
{
    // Passing the first element hands over all sixteen floats, so the matrix must store its rows
    // contiguously.
    glUniformMatrix4fv(Location(name), 1, GL_TRUE, &value.m[0][0]);
    KRO_CHECK_GL();
}

void ShaderProgram::SetUniform(const char* name, int value)
{
    glUniform1i(Location(name), value);
}

// The slot overloads differ from the named ones only in the lookup: an array read instead of a
// string search.
void ShaderProgram::SetUniform(Uniform slot, float value)
{
    glUniform1f(Location(slot), value);
    KRO_CHECK_GL();
}

void ShaderProgram::SetUniform(Uniform slot, const KRVec2& value)
{
    glUniform2f(Location(slot), value.x, value.y);
    KRO_CHECK_GL();
}

void ShaderProgram::SetUniform(Uniform slot, const KRVec4& value)
{
    glUniform4f(Location(slot), value.x, value.y, value.z, value.w);
    KRO_CHECK_GL();
}

void ShaderProgram::SetUniform(Uniform slot, const KRMtx44& value)
{
    glUniformMatrix4fv(Location(slot), 1, GL_TRUE, &value.m[0][0]);
    KRO_CHECK_GL();
}

void ShaderProgram::SetUniform(Uniform slot, int value)
{
    glUniform1i(Location(slot), value);
}

} // namespace KRO
