#pragma once
// The importers of the files the graphics side reads. Each is given the path exactly as the resource manager
// received it (either separator) and hands the file system form to the loaders.
//
//   ".model"          ModelImporter          the unit quad named after the file (the file is not read);
//                                            no wrapper when no model is made
//   ".png", ".jpg"    TextureImporter        a texture decoded to RGBA and uploaded; a file that cannot be
//                                            decoded shows the default image (reported), or stays 0 x 0 when
//                                            that cannot stand in; still wrapped
//   ".vert", ".frag"  ShaderImporter         one compiled stage: ".frag" a fragment stage, any other a vertex
//                                            stage
//   ".shader"         ShaderProgramImporter  {"VtxShader": file name, "FragShader": file name}: both stages
//                                            fetched from the resource manager (loaded when needed) and linked;
//                                            a descriptor that cannot be read, or lacks either key as a string,
//                                            is reported on stderr and gives no wrapper
//   ".ttf"            FontInfoImporter       the font baked at 96 pixels, its atlas written as a PNG beside it
//                                            (the file's extension replaced); filed under "IBase"
//   ".atlas"          TextureAtlasImporter   a texture atlas whose pages are the registered textures
//   ".spinedata"      SpineDataImporter      {"jsonPath": path, "atlasFile": path}: the skeleton loaded from
//                                            both; always wrapped, and a descriptor that cannot be read or
//                                            lacks either key as a string (reported) leaves it empty
//   ".gfx"            EmitterPropertyImporter  particle settings; always wrapped
#include "Engine/Animation/KROSpineData.h"
#include "Engine/Graphics/KROEmitterProperties.h"
#include "Engine/Graphics/KROFont.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Graphics/KROTextureAtlas.h"
#include "Engine/Resources/KROResourceImporter.h"

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <cstdint>
#include <map>
#include <string>

namespace KRO
{

// The reading half of the ".shader" and ".spinedata" importers: the two file names of a descriptor, false
// (reported, naming the file and the key) when it cannot be read or lacks either key as a string.
bool ReadShaderDescriptor(const char* path, std::string& vertex, std::string& fragment);
bool ReadSkeletonDescriptor(const char* path, std::string& jsonPath, std::string& atlasFile);

class ModelImporter : public TResourceImporter<Model>
{
    KRO_RTTI(ModelImporter, IResourceImporter)
  public:
    IResource* Import(const char* path) override;
};

class TextureImporter : public TResourceImporter<Texture>
{
    KRO_RTTI(TextureImporter, IResourceImporter)
  public:
    IResource* Import(const char* path) override;
};

class ShaderImporter : public TResourceImporter<Shader>
{
    KRO_RTTI(ShaderImporter, IResourceImporter)
  public:
    IResource* Import(const char* path) override;
};

class ShaderProgramImporter : public TResourceImporter<ShaderProgram>
{
    KRO_RTTI(ShaderProgramImporter, IResourceImporter)
  public:
    IResource* Import(const char* path) override;
};

// A font file that cannot be baked is refused once: every text asks for its font, and each ask of a wrapper
// without an object imports again, so the file would be read and reported once per text. It is tried again
// when the file changes.
class FontInfoImporter : public TResourceImporter<FontInfo>
{
    KRO_RTTI(FontInfoImporter, IResourceImporter)
  public:
    IResource* Import(const char* path) override;
    // Starts baking the fonts at `paths` (as the boot scan registered them), each on a thread of its own, ahead
    // of their import (the boot: the atlas is rasterised while the first scene loads). Import of one of these
    // files waits for its bake and takes it, unless the file changed meanwhile; a font that could not be baked
    // was reported by its bake and is refused as Import would refuse it. A path that cannot get a thread is
    // baked by Import as usual.
    void StartBakes(const std::vector<std::string>& paths);

  private:
    // One bake ahead; going, it waits for its thread and frees what it still holds.
    struct Bake
    {
        ~Bake();
        std::thread mThread;
        FontInfo* mInfo = nullptr; // made on the main thread; the bake fills it
        uint8_t* mAtlas = nullptr;
        bool mbBaked = false;
        uint64_t mFileTime = 0;
        double mSeconds = 0.0; // the bake's own time, on its thread
    };
    std::map<std::string, uint64_t> mRefused;            // path -> file time when it was refused
    std::map<std::string, std::unique_ptr<Bake>> mBakes; // path -> bake started ahead
};

class TextureAtlasImporter : public TResourceImporter<TextureAtlas>
{
    KRO_RTTI(TextureAtlasImporter, IResourceImporter)
  public:
    IResource* Import(const char* path) override;
};

class SpineDataImporter : public TResourceImporter<SpineData>
{
    KRO_RTTI(SpineDataImporter, IResourceImporter)
  public:
    IResource* Import(const char* path) override;
};

class EmitterPropertyImporter : public TResourceImporter<EmitterProperties>
{
    KRO_RTTI(EmitterPropertyImporter, IResourceImporter)
  public:
    IResource* Import(const char* path) override;
};

} // namespace KRO
