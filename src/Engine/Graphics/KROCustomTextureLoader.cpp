/*
 * Binds atlas pages of the skeleton runtime to the engine's textures. load looks the page image up
 * by file name, sets the filters the page asks for, then stores the resource and the image size in
 * the page.
 */
#include "Engine/Graphics/KROCustomTextureLoader.h"

#include "Engine/Animation/spine/Atlas.h"
#include "Engine/Graphics/KROGfxResources.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Resources/KROResourceManager.h"

#include <GL/glew.h>

namespace spine
{

int GLFilterForPageFilter(int filter)
{
    switch (filter)
    {
    case TextureFilter_Linear:
        return GL_LINEAR;
    case TextureFilter_MipMapNearestNearest:
        return GL_NEAREST;
    default:
        return 0;
    }
}

void CustomTextureLoader::load(AtlasPage& page, const String& path)
{
    KRO::TResource<KRO::Texture>* resource =
        KRO::GetInstance<KRO::ResourceManager>()->GetResource<KRO::Texture>(KRO::FileNameOf(path).c_str());
    KRO::Texture* texture = resource->GetRawResource();
    // Filters need a GL texture; the resource is still handed over below when there is none.
    if (texture && texture->mTextureId)
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture->mTextureId);
        // Zero means no mapping, so the texture keeps the filter it has.
        if (int mag = GLFilterForPageFilter(page.magFilter))
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        if (int min = GLFilterForPageFilter(page.minFilter))
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    page.setRendererObject(resource);
    // Without a texture object the page keeps the size it already had.
    if (texture)
    {
        page.width = texture->mWidth;
        page.height = texture->mHeight;
    }
}

} // namespace spine
