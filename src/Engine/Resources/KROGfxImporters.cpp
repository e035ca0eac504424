#include "Engine/Resources/KROGfxImporters.h"

#include "Engine/Core/KROBootTimeline.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROJsonFile.h"
#include "Engine/Graphics/KROFont.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Platform/KROFilePath.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Resources/KROTextureLoading.h"

#include <GL/glew.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <utility>

namespace KRO
{

namespace
{

std::string FileSystemPath(const char* path)
{
    return NativePath(path ? path : "");
}

// Reads a descriptor file; false (reported, naming the file) when it cannot be opened or is not JSON.
bool ReadDescriptor(const char* path, const char* what, json& doc)
{
    std::string error;
    switch (ReadJsonFile(doc, path, &error))
    {
    case JsonReadResult::Loaded:
        return true;
    case JsonReadResult::Damaged:
        Report("Resources", "%s: the %s descriptor is not JSON (%s)", path, what, error.c_str());
        return false;
    default:
        Report("Resources", "%s: the %s descriptor cannot be opened", path, what);
        return false;
    }
}

// The string value of `key` in a descriptor; false (reported once, naming the file and the key) when the
// document is not an object or the key is missing or not a string.
bool ReadDescriptorString(const json& doc, const char* key, const char* path, const char* what, std::string& out)
{
    if (doc.is_object())
    {
        auto it = doc.find(key);
        if (it != doc.end() && it->is_string())
        {
            out = it->get<std::string>();
            return true;
        }
    }
    Report("Resources", "%s: \"%s\" is missing or not a string; the %s is not loaded", path, key, what);
    return false;
}

} // namespace

bool ReadShaderDescriptor(const char* path, std::string& vertex, std::string& fragment)
{
    const char* shown = path ? path : "";
    json doc;
    return ReadDescriptor(shown, "shader program", doc) &&
           ReadDescriptorString(doc, "VtxShader", shown, "shader program", vertex) &&
           ReadDescriptorString(doc, "FragShader", shown, "shader program", fragment);
}

bool ReadSkeletonDescriptor(const char* path, std::string& jsonPath, std::string& atlasFile)
{
    const char* shown = path ? path : "";
    json doc;
    return ReadDescriptor(shown, "skeleton", doc) &&
           ReadDescriptorString(doc, "jsonPath", shown, "skeleton", jsonPath) &&
           ReadDescriptorString(doc, "atlasFile", shown, "skeleton", atlasFile);
}

IResource* ModelImporter::Import(const char* path)
{
    Model* model = GetInstance<Graphics>()->LoadModel(path);
    return model ? Wrap(model) : nullptr;
}

IResource* TextureImporter::Import(const char* path)
{
    Texture* texture = GetInstance<Factory>()->Create<Texture>();
    if (texture && path)
    {
        texture->Load(FileSystemPath(path).c_str());
        if (!texture->mPixels && PathExists(path))
            ReportDamagedImage(texture, path);
    }
    return Wrap(texture);
}

IResource* ShaderImporter::Import(const char* path)
{
    if (!path)
        return nullptr;
    return Wrap(GetInstance<Graphics>()->LoadShader(FileSystemPath(path).c_str()));
}

IResource* ShaderProgramImporter::Import(const char* path)
{
    const char* shown = path ? path : "";
    std::string vertexName;
    std::string fragmentName;
    if (!ReadShaderDescriptor(path, vertexName, fragmentName))
        return nullptr;

    // A name no scan registered gives an empty wrapper, which takes no slot in the program.
    ResourceManager* resources = GetInstance<ResourceManager>();
    TResource<Shader>* vertex = resources->GetResource<Shader>(vertexName.c_str());
    TResource<Shader>* fragment = resources->GetResource<Shader>(fragmentName.c_str());
    ShaderProgram* program = GetInstance<Graphics>()->CreateShaderProgram(shown, vertex, fragment);
    return program ? Wrap(program) : nullptr;
}

namespace
{
// The atlas texture registered for the font at `path` (the boot scan's wrapper of the PNG beside it), when
// it holds no texture yet: it gets the freshly rasterised pixels, so that page is never decoded from its PNG.
// The texture takes `atlas` itself (turned bottom row first in place) and true is returned; false, leaving
// `atlas` to the caller, without OpenGL or when no wrapper of that file is registered.
bool FillAtlasTexture(const char* path, uint8_t* atlas)
{
    // The GL 3 entry points are loaded once a context has been set up; a process without one bakes only.
    if (!glGenVertexArrays)
        return false;
    FilePath png;
    png.SetPath(FontAtlasPath(path).c_str());
    auto* wrapper = dynamic_cast<TResource<Texture>*>(
        GetInstance<ResourceManager>()->FindResource(Texture::GetStaticType()->mName, png.mName + png.mExtension));
    if (!wrapper || wrapper->GetRawResource() || NativePath(wrapper->mFilePath.mFullPath) != NativePath(png.mFullPath))
        return false;
    Texture* texture = GetInstance<Factory>()->Create<Texture>();
    if (!texture)
        return false;
    constexpr size_t kRow = static_cast<size_t>(FontInfo::kAtlasSize) * 4;
    // Textures keep the bottom row first, as a decoded PNG would be.
    uint8_t swap[kRow];
    for (int32_t row = 0; row < FontInfo::kAtlasSize / 2; ++row)
    {
        uint8_t* top = atlas + kRow * static_cast<size_t>(row);
        uint8_t* bottom = atlas + kRow * static_cast<size_t>(FontInfo::kAtlasSize - 1 - row);
        std::memcpy(swap, top, kRow);
        std::memcpy(top, bottom, kRow);
        std::memcpy(bottom, swap, kRow);
    }
    texture->mWidth = FontInfo::kAtlasSize;
    texture->mHeight = FontInfo::kAtlasSize;
    texture->mPixels = atlas;
    texture->mName = wrapper->mName;
    // Sent with the first text drawn in it.
    texture->DeferUpload();
    wrapper->SetRawResource(texture, false);
    return true;
}
} // namespace

FontInfoImporter::Bake::~Bake()
{
    if (mThread.joinable())
        mThread.join();
    delete mInfo;
    delete[] mAtlas;
}

void FontInfoImporter::StartBakes(const std::vector<std::string>& paths)
{
    Factory* factory = GetInstance<Factory>();
    for (const std::string& path : paths)
    {
        FilePath file;
        file.SetPath(path.c_str());
        if (mBakes.count(file.mFullPath))
            continue;
        auto bake = std::make_unique<Bake>();
        bake->mInfo = factory->Create<FontInfo>();
        if (!bake->mInfo)
            continue;
        bake->mFileTime = file.LastAccessTime();
        Bake* state = bake.get();
        const std::string shown = file.mFullPath;
        try
        {
            bake->mThread = std::thread(
                [state, shown]
                {
                    const auto start = std::chrono::steady_clock::now();
                    state->mbBaked = BakeFontInto(shown.c_str(), state->mInfo, &state->mAtlas);
                    state->mSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                });
        }
        catch (const std::system_error&)
        {
            continue; // Import bakes it
        }
        mBakes.emplace(file.mFullPath, std::move(bake));
    }
}

IResource* FontInfoImporter::Import(const char* path)
{
    if (!path)
        return Wrap(nullptr);
    FilePath file;
    file.SetPath(path);
    const uint64_t time = file.LastAccessTime();
    // A font that cannot be baked (reported once by the baker) still gives its wrapper, holding nothing.
    if (auto refused = mRefused.find(file.mFullPath); refused != mRefused.end() && refused->second == time)
        return Wrap(nullptr);
    const auto start = std::chrono::steady_clock::now();
    uint8_t* atlas = nullptr;
    FontInfo* info = nullptr;
    bool baked = false;
    if (auto ahead = mBakes.find(file.mFullPath); ahead != mBakes.end())
    {
        std::unique_ptr<Bake> bake = std::move(ahead->second);
        mBakes.erase(ahead);
        bake->mThread.join();
        // A file changed since its bake started is baked anew below; the bake frees what it keeps.
        if (bake->mFileTime == time)
        {
            baked = true;
            AddBootStageTime("font_bake", bake->mSeconds);
            if (bake->mbBaked)
            {
                info = std::exchange(bake->mInfo, nullptr);
                atlas = std::exchange(bake->mAtlas, nullptr);
            }
        }
    }
    if (!baked)
        info = BakeFontFile(path, &atlas);
    if (atlas && !FillAtlasTexture(path, atlas))
        delete[] atlas;
    AddBootStageTime("fonts", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (info)
        mRefused.erase(file.mFullPath);
    else
        mRefused[file.mFullPath] = time;
    return Wrap(info);
}

IResource* TextureAtlasImporter::Import(const char* path)
{
    TextureAtlas* atlas = GetInstance<Factory>()->Create<TextureAtlas>();
    if (atlas && path)
        atlas->Load(FileSystemPath(path).c_str());
    return Wrap(atlas);
}

IResource* SpineDataImporter::Import(const char* path)
{
    SpineData* data = GetInstance<Factory>()->Create<SpineData>();
    std::string jsonPath;
    std::string atlasFile;
    if (data && ReadSkeletonDescriptor(path, jsonPath, atlasFile))
        data->Load(jsonPath.c_str(), atlasFile.c_str());
    return Wrap(data);
}

IResource* EmitterPropertyImporter::Import(const char* path)
{
    // Settings that fail to read give an empty wrapper: an emitter then draws nothing instead of running the
    // defaults as if they had been loaded.
    EmitterProperties* properties = GetInstance<Factory>()->Create<EmitterProperties>();
    if (properties && (!path || !properties->Load(path)))
    {
        delete properties;
        properties = nullptr;
    }
    return Wrap(properties);
}

} // namespace KRO
