#include "Engine/Editor/KROComponentDefaults.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Graphics/Components/KROCamera.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"

namespace KRO
{

void SetupCameraDefaults(Camera* camera)
{
    if (!camera || !camera->mOwner)
        return;
    GameObject* owner = camera->mOwner;
    owner->mName = "Camera";
    if (!owner->GetComp<TransformComp>(false))
    {
        // The camera looks along -z: standing at z 20 it sees the scene's layers, and with scale 1 the view
        // rectangle alone decides how much of the world shows.
        TransformComp* transform = owner->AddComp<TransformComp>();
        transform->mLocal.position = KRVec3(0.0f, 0.0f, 20.0f);
        transform->mLocal.scale = KRVec2(1.0f, 1.0f);
    }

    const Window* window = GetInstance<Window>();
    const float width = static_cast<float>(window->mWidth);
    const float height = static_cast<float>(window->mHeight);
    camera->ViewRectangle = KRVec2(width, height);
    camera->Viewport = KRVec4(0.0f, 0.0f, width, height);
    camera->ClearViewport = false;
    camera->ViewportColor = KRVec4(1.0f, 0.5f, 0.0f, 1.0f);
}

} // namespace KRO
