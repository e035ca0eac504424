#include "Engine/Graphics/Components/KROSkeletonRenderable.h"

#include "Engine/Animation/KROSkeletonAnimComp.h"
#include "Engine/Animation/spine/Atlas.h"
#include "Engine/Animation/spine/ClippingAttachment.h"
#include "Engine/Animation/spine/MeshAttachment.h"
#include "Engine/Animation/spine/RegionAttachment.h"
#include "Engine/Animation/spine/Skeleton.h"
#include "Engine/Animation/spine/SkeletonClipping.h"
#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/KROGfxResources.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"

#include <GL/glew.h>
#include <algorithm>
#include <string>
#include <vector>

namespace KRO
{

namespace
{
// The runtime writes positions and reads texture coordinates straight in our Vertex records.
constexpr size_t kVertexStride = sizeof(Vertex) / sizeof(float);
static_assert(kVertexStride == 8, "the runtime is handed vertices eight floats apart");

const unsigned short kQuadTriangles[6] = {0, 1, 2, 0, 2, 3};
constexpr size_t kScratchVertices = 100;

Vertex DefaultVertex()
{
    return Vertex{KRVec2(0.0f, 0.0f), KRVec2(0.0f, 0.0f), KRVec4(0.0f, 0.0f, 0.0f, 1.0f)};
}

// Appends the triangles over `scratch` to the model vertices from index n on, clipped when a clip is active.
// Writes past the model's end are dropped; n still counts them, and the upload and draw clamp to the model.
void WriteTriangles(const std::vector<Vertex>& scratch, const unsigned short* triangles, size_t count,
                    const KRVec4& color, spine::SkeletonClipping& clipper, std::vector<Vertex>& out, int32_t& n)
{
    const int32_t capacity = static_cast<int32_t>(out.size());
    if (clipper.isClipping())
    {
        clipper.clipTriangles(&scratch[0].mPosition.x, triangles, count, &scratch[0].mTexCoord.x, kVertexStride);
        const std::vector<float>& positions = clipper.getClippedVertices();
        const std::vector<float>& uvs = clipper.getClippedUVs();
        const std::vector<unsigned short>& clipped = clipper.getClippedTriangles();
        for (size_t k = 0; k < clipped.size(); ++k)
        {
            const size_t idx = clipped[k];
            const int32_t at = n + static_cast<int32_t>(k);
            if (at < capacity)
                out[static_cast<size_t>(at)] = Vertex{KRVec2(positions[idx * 2], positions[idx * 2 + 1]),
                                                      KRVec2(uvs[idx * 2], uvs[idx * 2 + 1]), color};
        }
        n += static_cast<int32_t>(clipped.size());
        return;
    }
    for (size_t k = 0; k < count; ++k, ++n)
    {
        const Vertex& source = scratch[triangles[k]];
        if (n < capacity)
            out[static_cast<size_t>(n)] = Vertex{source.mPosition, source.mTexCoord, color};
    }
}

// The page texture of an attachment's region: null without a region, a page or a loaded page image. The
// page loader made each page's renderer object the texture resource of its image.
Texture* PageTexture(const spine::AtlasRegion* region)
{
    if (!region || !region->page)
        return nullptr;
    auto* resource = static_cast<TResource<Texture>*>(region->page->getRendererObject());
    return resource ? resource->GetRawResource() : nullptr;
}
} // namespace

SkeletonRenderable::~SkeletonRenderable()
{
    delete mOwnModel;
}

void SkeletonRenderable::OnCreate()
{
    Renderable::OnCreate();
    mAnimComp = mOwner ? mOwner->GetComp<SkeletonAnimComp>(false) : nullptr;

    delete mOwnModel;
    Factory* factory = GetInstance<Factory>();
    mOwnModel = factory->Create<TResource<Model>>();
    Model* model = factory->Create<Model>();
    model->mVertices.assign(kMaxVertices, DefaultVertex());
    model->Upload();
    mOwnModel->SetRawResource(model, true);
    mModel = mOwnModel;
}

void SkeletonRenderable::Draw()
{
    spine::Skeleton* skeleton = mAnimComp ? mAnimComp->mSkeleton : nullptr;
    if (!skeleton)
        return;
    Model* model = mOwnModel ? mOwnModel->GetRawResource() : nullptr;
    if (KRO_ASSERT(model, "spine render: model is null"))
        return;
    // Without a model or a program Bind made nothing current.
    ShaderProgram* program = GetShaderProgram();
    if (!model || !GetModel() || !program)
        return;
    // Page coordinates are final: an atlas sprite drawn before with this program must not leave its region's
    // offset and scale behind.
    program->SetUniform(ShaderProgram::kDiffuse, 0);
    program->SetUniform(ShaderProgram::kOffset, KRVec2(0.0f, 0.0f));
    program->SetUniform(ShaderProgram::kScale, KRVec2(1.0f, 1.0f));

    // The scratch buffers live with the component: each draw starts them as fresh ones, without allocating.
    std::vector<Vertex>& scratch = mScratch;
    scratch.assign(kScratchVertices, DefaultVertex());
    spine::SkeletonClipping& clipper = mClipper;
    clipper.clipEnd();
    std::vector<Vertex>& out = model->mVertices;
    const int32_t capacity = static_cast<int32_t>(out.size());
    int32_t n = 0;
    Texture* boundPage = nullptr;

    std::vector<spine::Slot*>& drawOrder = skeleton->getDrawOrder();
    for (size_t index = 0; index < drawOrder.size(); ++index)
    {
        spine::Slot* slot = drawOrder[index];
        spine::Attachment* attachment = slot ? slot->getAttachment() : nullptr;
        if (!attachment)
            continue;
        // The slot colour alone: a slot faded to alpha 0 is still drawn.
        const spine::Color& slotColor = slot->getColor();
        const KRVec4 color(slotColor.r, slotColor.g, slotColor.b, slotColor.a);
        const spine::AttachmentType type = attachment->getType();

        if (type == spine::AttachmentType_Region || type == spine::AttachmentType_Mesh)
        {
            const spine::AtlasRegion* region = type == spine::AttachmentType_Region
                                                   ? static_cast<spine::RegionAttachment*>(attachment)->getRegion()
                                                   : static_cast<spine::MeshAttachment*>(attachment)->getRegion();
            if (Texture* page = PageTexture(region))
            {
                boundPage = page;
                if (page->GLName())
                {
                    glActiveTexture(GL_TEXTURE0);
                    glBindTexture(GL_TEXTURE_2D, page->GLName());
                }
            }
            else if (boundPage)
            {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, 0);
                boundPage = nullptr;
            }
        }

        switch (type)
        {
        case spine::AttachmentType_Region:
        {
            if (KRO_ASSERT(n + 6 < capacity, "not enough vertex data"))
                break;
            auto* quad = static_cast<spine::RegionAttachment*>(attachment);
            quad->computeWorldVertices(*slot, &scratch[0].mPosition.x, 0, kVertexStride);
            const std::vector<float>& uvs = quad->getUVs();
            for (size_t i = 0; i < 4; ++i)
            {
                scratch[i].mTexCoord = KRVec2(uvs[i * 2], 1.0f - uvs[i * 2 + 1]);
                scratch[i].mColor = color;
            }
            WriteTriangles(scratch, kQuadTriangles, 6, color, clipper, out, n);
            break;
        }
        case spine::AttachmentType_Mesh:
        {
            auto* mesh = static_cast<spine::MeshAttachment*>(attachment);
            const std::vector<unsigned short>& triangles = mesh->getTriangles();
            if (KRO_ASSERT(n + static_cast<int32_t>(triangles.size()) < capacity, "not enough vertex data"))
                break;
            const size_t m = mesh->getWorldVerticesLength() / 2;
            if (m == 0 || triangles.empty())
                break;
            if (scratch.size() < m)
                scratch.resize(m, DefaultVertex());
            mesh->computeWorldVertices(*slot, 0, m * 2, &scratch[0].mPosition.x, 0, kVertexStride);
            const std::vector<float>& uvs = mesh->getUVs();
            const size_t withUV = std::min(m, uvs.size() / 2);
            for (size_t i = 0; i < withUV; ++i)
            {
                scratch[i].mTexCoord = KRVec2(uvs[i * 2], 1.0f - uvs[i * 2 + 1]);
                scratch[i].mColor = color;
            }
            WriteTriangles(scratch, triangles.data(), triangles.size(), color, clipper, out, n);
            break;
        }
        case spine::AttachmentType_Clipping:
            // One clip at a time: a clipping attachment met inside an active clip is ignored.
            if (!clipper.isClipping())
                clipper.clipStart(*slot, static_cast<spine::ClippingAttachment*>(attachment));
            break;
        default:
            break; // bounding boxes are never drawn
        }

        // The end slot is clipped too; the clip stops after it.
        if (clipper.isClipping())
            clipper.clipEnd(*slot);

        if (n > 0)
        {
            UpdateModelVertices(model, n - 1);
            DrawModelRange(model, 0, n - 1);
            n = 0;
        }
    }
    clipper.clipEnd();
}

} // namespace KRO
