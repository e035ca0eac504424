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
        if (slot != i && slot != 2)
            continue;
        const Shader* shader = mShaders[i] ? mShaders[i]->GetRawResource() : nullptr;
        if (shader && shader->mShaderId)
            glDetachShader(mProgramId, shader->mShaderId);
    }
}

void ShaderProgram::LinkProgram()
{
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

void ShaderProgram::SetUniform(const char* name, float value)
{
    glUniform1f(glGetUniformLocation(mProgramId, name), value);
    KRO_CHECK_GL();
}

void ShaderProgram::SetUniform(const char* name, const KRVec2& value)
{
    glUniform2f(glGetUniformLocation(mProgramId, name), value.x, value.y);
    KRO_CHECK_GL();
}

void ShaderProgram::SetUniform(const char* name, const KRVec4& value)
{
    glUniform4f(glGetUniformLocation(mProgramId, name), value.x, value.y, value.z, value.w);
    KRO_CHECK_GL();
}

void ShaderProgram::SetUniform(const char* name, const KRMtx44& value)
{
    glUniformMatrix4fv(glGetUniformLocation(mProgramId, name), 1, GL_TRUE, &value.m[0][0]);
    KRO_CHECK_GL();
}

void ShaderProgram::SetUniform(const char* name, int value)
{
    glUniform1i(glGetUniformLocation(mProgramId, name), value);
}

} // namespace KRO
