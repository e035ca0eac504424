#pragma once
// Shared set-up of the graphics pixel tests: the GL test context with a freshly initialised Graphics
// system per test (message boxes recorded, never shown), and small drawing helpers.
#include "GLTestContext.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/KROGfxSystem.h"
#include "Engine/Graphics/KROShader.h"
#include "Engine/Math/KRMtx44.h"
#include "Engine/Math/KRVec4.h"
#include "Engine/Platform/KROMessageBox.h"

#include <GL/glew.h>

namespace KRO::Test
{

class GfxTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure())
            return;
        SetMessageBoxRecording(true);
        ClearRecordedMessageBoxes();
        mGfx = GetInstance<Graphics>();
        ASSERT_TRUE(mGfx->Initialize());
        ASSERT_NE(gLineProgram, nullptr);
        ClearRecordedMessageBoxes();
    }
    void TearDown() override
    {
        DeleteAllSingletons();
        SetMessageBoxRecording(false);
    }

    // Makes `program` current with an identity view-projection and the given model matrix, so the unit quad
    // covers clip space x and y from -0.5 to 0.5 times the scale.
    static void UseProgram(ShaderProgram* program, const KRMtx44& model)
    {
        glUseProgram(program->mProgramId);
        program->SetUniform("mtxViewProj", KRMtx44::Identity());
        program->SetUniform("mtxModel", model);
        program->SetUniform("uModulationColor", KRVec4(1, 1, 1, 1));
    }

    Graphics* mGfx = nullptr;
};

} // namespace KRO::Test
