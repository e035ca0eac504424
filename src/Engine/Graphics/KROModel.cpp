/*
 * Keeps a list of vertices in OpenGL buffers and draws inclusive ranges of it. Upload allocates
 * the storage and records the attribute layout, so it must run before UpdateModelVertices, which
 * only overwrites storage that exists, and before a draw. DrawModelRange asks ModelRangeCount how
 * much to draw, then shifts the fixed 0..n-1 indices to the range with a base vertex.
 */
#include "Engine/Graphics/KROModel.h"

#include "Engine/Core/KRODiagnostics.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstddef>

namespace KRO
{

namespace
{
void BindBuffers(const Model& model)
{
    // The vertex array comes first because the element buffer binding is stored in it. The
    // GL_ARRAY_BUFFER binding is not, so it is set separately for the calls that write vertex
    // data.
    glBindVertexArray(model.mVAO);
    glBindBuffer(GL_ARRAY_BUFFER, model.mVBO);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, model.mIBO);
}
} // namespace

Model::Model()
{
    GenerateBuffers();
}

Model::~Model()
{
    mVertices.clear();
    if (mIBO)
        glDeleteBuffers(1, &mIBO);
    if (mVBO)
        glDeleteBuffers(1, &mVBO);
    if (mVAO)
        glDeleteVertexArrays(1, &mVAO);
}

void Model::GenerateBuffers()
{
    glGenVertexArrays(1, &mVAO);
    glBindVertexArray(mVAO);
    glGenBuffers(1, &mVBO);
    glGenBuffers(1, &mIBO);
}

void Model::Upload()
{
    if (!mVAO)
        return;
    BindBuffers(*this);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertices.size() * sizeof(Vertex)), mVertices.data(),
                 GL_STATIC_DRAW);
    KRO_CHECK_GL();
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, mPosition)));
    KRO_CHECK_GL();
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, mTexCoord)));
    KRO_CHECK_GL();
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, mColor)));
    KRO_CHECK_GL();
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    KRO_CHECK_GL();

    // 16-bit indices stop at 65,535: past that they would wrap and draw the first vertices again, so the
    // index buffer (and with it every draw) is capped there.
    const size_t indexCount = std::min(mVertices.size(), static_cast<size_t>(kMaxIndexedVertices));
    auto* indices = new uint16_t[indexCount ? indexCount : 1];
    for (size_t i = 0; i < indexCount; ++i)
        indices[i] = static_cast<uint16_t>(i);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint16_t)), indices,
                 GL_STATIC_DRAW);
    KRO_CHECK_GL();
    delete[] indices;

    // The vertex array must be released before the element buffer. Unbinding the element buffer
    // while the array is still bound would detach the indices from it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void UpdateModelVertices(Model* model, int32_t last)
{
    if (!model || last < 0 || model->mVertices.empty())
        return;
    const int32_t n = static_cast<int32_t>(model->mVertices.size());
    last = std::min(last, n - 1);
    if (model->mVAO)
        BindBuffers(*model);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>((last + 1) * sizeof(Vertex)), model->mVertices.data());
    KRO_CHECK_GL();
}

// With 10 vertices, the range 4..20 gives min(20, 9) - 4 + 1 = 6. For an empty model (-1, -1)
// becomes 0..-1, which the next test turns into 0.
int32_t ModelRangeCount(int32_t vertexCount, int32_t first, int32_t last)
{
    if (first == -1 && last == -1)
    {
        first = 0;
        last = vertexCount - 1;
    }
    if (first < 0 || last < first || first >= vertexCount)
        return 0;
    const int32_t count = std::min(last, vertexCount - 1) - first + 1;
    return std::min(count, Model::kMaxIndexedVertices);
}

uint32_t GLPolygonModeFor(int32_t fillMode)
{
    switch (fillMode)
    {
    case Model::kFill:
        return GL_FILL;
    case Model::kWireframe:
        return GL_LINE;
    default:
        return 0;
    }
}

uint32_t GLPrimitiveFor(int32_t primitive)
{
    switch (primitive)
    {
    case Model::kLines:
        return GL_LINES;
    case Model::kTriangles:
        return GL_TRIANGLES;
    // 0 is also the value of GL_POINTS, so this mapping cannot express a point draw; the caller
    // reads 0 as "skip".
    default:
        return 0;
    }
}

void DrawModelRange(Model* model, int32_t first, int32_t last)
{
    if (!model)
        return;
    const int32_t n = static_cast<int32_t>(model->mVertices.size());
    const int32_t count = ModelRangeCount(n, first, last);
    if (count <= 0)
        return;
    // ModelRangeCount resolved the whole-model pair only in its own copies, so -1 must become 0
    // here before it serves as the base vertex.
    if (first == -1 && last == -1)
        first = 0;
    if (model->mVAO)
        BindBuffers(*model);
    KRO_CHECK_GL();
    if (GLenum mode = GLPolygonModeFor(model->mFillMode))
        glPolygonMode(GL_FRONT_AND_BACK, mode);
    // Index k fetches vertex first + k, so every range reads the index buffer from its start and
    // vertices beyond 65,535 stay reachable with 16-bit indices.
    if (GLenum primitive = GLPrimitiveFor(model->mPrimitive))
        glDrawElementsBaseVertex(primitive, count, GL_UNSIGNED_SHORT, nullptr, first);
    KRO_CHECK_GL();
}

} // namespace KRO
