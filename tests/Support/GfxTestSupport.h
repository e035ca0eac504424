#pragma once
// Shared set-up of the graphics pixel tests: the GL test context with a freshly initialised Graphics system
// per test (message boxes recorded, never shown), and small scene builders.
#include "Support/EngineTest.h"
#include "Support/GLTest.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Graphics/Components/KRORenderable.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Graphics/KROModel.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Graphics/KROTexture.h"
#include "Engine/Math/KRMtx44.h"
#include "Engine/Math/KRVec3.h"
#include "Engine/Math/KRVec4.h"
#include "Engine/Platform/KROFRC.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Engine/Scene/KROTransformComp.h"

#include <GL/glew.h>
#include <string>
#include <utility>
#include <vector>

namespace KRO::Test
{

inline TransformComp* AddTransform(GameObject* object, const KRVec3& position, const KRVec2& scale)
{
    auto* transform = object->AddComp<TransformComp>();
    transform->mLocal.position = position;
    transform->mLocal.scale = scale;
    return transform;
}

// A camera of ViewRectangle `view` at `position` in `space`, started.
inline Camera* AddCamera(GameObject* space, const KRVec2& view, const KRVec3& position, int32_t drawOrder,
                         const KRVec4& clearColor, bool clear = true)
{
    auto* object = new GameObject;
    object->mName = "Camera";
    space->AddChild(object);
    AddTransform(object, position, KRVec2(1, 1));
    auto* camera = object->AddComp<Camera>();
    camera->ViewRectangle = view;
    camera->DrawOrder = drawOrder;
    camera->ViewportColor = clearColor;
    camera->ClearViewport = clear;
    object->Initialize();
    object->LateInitialize();
    return camera;
}

// The usual test camera: one world unit per pixel, centred on the origin.
inline Camera* AddPixelCamera(GameObject* space, int32_t drawOrder = 0, const KRVec4& clearColor = KRVec4(0, 0, 0, 1),
                              bool clear = true)
{
    return AddCamera(space,
                     KRVec2(static_cast<float>(GLTestContext::kWidth), static_cast<float>(GLTestContext::kHeight)),
                     KRVec3(0, 0, 20), drawOrder, clearColor, clear);
}

// Puts `object` into the resource manager as `name` from `path`, the way the importer of its file would.
template <typename T> TResource<T>* ProvideResource(const std::string& name, T* object, const std::string& path)
{
    TResource<T>* resource = GetInstance<ResourceManager>()->GetResource<T>(name.c_str());
    if (object)
        object->mName = name;
    resource->SetRawResource(object, true);
    resource->mFilePath.SetPath(path.c_str());
    return resource;
}

template <typename T> TResource<T>* GetResource(const std::string& name)
{
    return GetInstance<ResourceManager>()->GetResource<T>(name.c_str());
}

// A textured quad sprite of `size` world units at `position`, started (it joins the opaque list).
inline Renderable* AddSprite(GameObject* space, Texture* texture, const KRVec3& position, const KRVec2& size,
                             int32_t blendMode = Renderable::kAlphaBlending)
{
    auto* object = new GameObject;
    object->mName = "Sprite";
    space->AddChild(object);
    AddTransform(object, position, size);
    auto* sprite = object->AddComp<Renderable>();
    sprite->mModel = GetResource<Model>("Quad.model");
    sprite->mShaderProgram = GetResource<ShaderProgram>("TextureMap.shader");
    sprite->mTexture = texture ? GetResource<Texture>(texture->mName) : nullptr;
    sprite->mBlendMode = blendMode;
    object->Initialize();
    object->LateInitialize();
    return sprite;
}

// Screen pixel -> world point for AddPixelCamera (pixel centres).
inline KRVec3 PixelToWorld(int x, int y, float z)
{
    return KRVec3(static_cast<float>(x) + 0.5f - GLTestContext::kWidth / 2.0f,
                  static_cast<float>(y) + 0.5f - GLTestContext::kHeight / 2.0f, z);
}

class GfxTest : public GLTest
{
  protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure())
            return;
        mEngine.Begin();
        // The passes cover the window's client area, which here is the test framebuffer.
        Window* window = GetInstance<Window>();
        window->mWidth = mGL->mWidth;
        window->mHeight = mGL->mHeight;
        GetInstance<FRC>()->mDt = 1.0 / 60.0;
        mGfx = GetInstance<Graphics>();
        // The shader files the graphics system starts with, as their importer would load them.
        for (const char* name : {"VertexTransform.vert", "Line.frag", "TextureMap.frag", "VertexColor.frag"})
        {
            const std::string path = std::string("data/Shaders/") + name;
            ProvideResource<Shader>(name, mGfx->LoadShader(path.c_str()), path);
        }
        ASSERT_TRUE(mGfx->Initialize());
        ASSERT_NE(gLineProgram, nullptr);
        mQuad = mGfx->LoadModel("data/Models/Quad.model");
        ProvideResource<Model>("Quad.model", mQuad, "data/Models/Quad.model");
        BorrowBuiltinProgram("TextureMap.shader");
        ClearRecordedMessageBoxes();
    }
    void TearDown() override
    {
        GetInstance<Scene>()->ClearScene();
        ReturnBorrowedPrograms();
        mEngine.End();
    }

    // A new space at the end of the scene's list (the scene owns it).
    Space* NewSpace(const char* name = "Space")
    {
        auto* space = GetInstance<Factory>()->Create<Space>();
        space->mName = name;
        GetInstance<Scene>()->mSpaces.push_back(space);
        return space;
    }

    // Files the graphics system's built-in program `name` ("VertexColor.shader") as the resource of that name,
    // the way its descriptor's importer would file a program. The wrapper only borrows it: TearDown takes it
    // back out before the singletons go, since the graphics system frees its own programs.
    TResource<ShaderProgram>* BorrowBuiltinProgram(const std::string& name);
    // Empties every wrapper that still holds the program it borrowed, without deleting the program. A fixture
    // that deletes the singletons itself (a frame driver) calls it first.
    void ReturnBorrowedPrograms();

    // A texture decoded and uploaded from `path`, provided as a resource under its file name.
    Texture* LoadTexture(const std::string& path);
    // A w x h texture of one colour (bytes), provided under `name`.
    Texture* SolidTexture(const std::string& name, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int w = 4, int h = 4);

    // Makes `program` current with an identity view-projection and the given model matrix, so the unit quad
    // covers clip space x and y from -0.5 to 0.5 times the scale.
    static void UseProgram(ShaderProgram* program, const KRMtx44& model)
    {
        glUseProgram(program->mProgramId);
        program->SetUniform("mtxViewProj", KRMtx44::Identity());
        program->SetUniform("mtxModel", model);
        program->SetUniform("uModulationColor", KRVec4(1, 1, 1, 1));
    }

    KROTest::EngineReset mEngine;
    Graphics* mGfx = nullptr;
    Model* mQuad = nullptr;

  private:
    std::vector<std::pair<std::string, ShaderProgram*>> mBorrowedPrograms;
};

} // namespace KRO::Test
