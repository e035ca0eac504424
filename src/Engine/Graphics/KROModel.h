#pragma once
// Vertex record of every mesh the engine draws, and the Model that holds one mesh on the GPU.
// A model never shares vertices: its index buffer is always 0, 1, ... n - 1 as 16-bit indices, so one draw
// covers at most 65,536 vertices. Every OpenGL call here needs the context, i.e. the main thread.
#include "Engine/Core/KROBase.h"
#include "Engine/Math/KRVec2.h"
#include "Engine/Math/KRVec4.h"

#include <cstdint>
#include <vector>

namespace KRO
{

// 32 bytes, packed: position at byte 0 (attribute 0), texture coordinate at 8 (attribute 1, v = 0 at the
// bottom of an image), RGBA colour at 16 (attribute 2). No attribute is normalized.
struct Vertex
{
    KRVec2 mPosition;
    KRVec2 mTexCoord;
    KRVec4 mColor;
};
static_assert(sizeof(Vertex) == 32, "the shaders read a 32-byte vertex");

class Model : public IBase
{
    KRO_RTTI(Model, IBase)
  public:
    static constexpr int32_t kLines = 1;
    static constexpr int32_t kTriangles = 2;
    static constexpr int32_t kFill = 0;
    static constexpr int32_t kWireframe = 1;
    // The most vertices one 16-bit index buffer can address.
    static constexpr int32_t kMaxIndexedVertices = 65536;

    // Triangles, filled, no vertices; creates the GL objects (the vertex array is left bound).
    Model();
    // Deletes the index buffer, the vertex buffer and the vertex array.
    ~Model() override;

    // glGenVertexArrays (left bound) and two buffers: vertex, then index.
    void GenerateBuffers();
    // Sends every vertex and a fresh index buffer 0..n-1 (static draw) and sets the attribute layout.
    void Upload();

    int32_t mPrimitive = kTriangles;
    std::vector<Vertex> mVertices;
    int32_t mFillMode = kFill;
    uint32_t mVAO = 0;
    uint32_t mVBO = 0;
    uint32_t mIBO = 0;
};

// Re-sends vertices 0..last (clamped to the last vertex) into a buffer already sized by Model::Upload.
// Nothing for a negative index or an empty model.
void UpdateModelVertices(Model* model, int32_t last);

// Draws the inclusive vertex range first..last with base vertex `first`; (-1, -1) means the whole model.
// Nothing when last < first or first is past the end; the count is min(last, n - 1) - first + 1.
void DrawModelRange(Model* model, int32_t first, int32_t last);

// Vertices that the draw of first..last covers (the rule above, without touching GL); 0 draws nothing.
int32_t ModelRangeCount(int32_t vertexCount, int32_t first, int32_t last);

// Polygon mode and primitive of a model's draw (GL enums); 0 when the value is none of ours.
uint32_t GLPolygonModeFor(int32_t fillMode);
uint32_t GLPrimitiveFor(int32_t primitive);

} // namespace KRO
