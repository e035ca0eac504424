/*
 * Runs the per-frame pass over the registered logic components and empties their list when the
 * scene is cleared or released. The constructor installs both hooks, which look the system up
 * through Live at each call instead of capturing it, so they do nothing once it is gone.
 */
#include "Engine/Logic/KROLogicSystem.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Logic/KROLogicComp.h"
#include "Engine/Scene/KROScene.h"

namespace KRO
{

LogicSystem::LogicSystem()
{
    Scene::SetClearHook("LogicSystem",
                        []
                        {
                            if (LogicSystem* logic = Live())
                                logic->Clear();
                        });
    Scene::SetReleaseHook("LogicSystem",
                          []
                          {
                              if (LogicSystem* logic = Live())
                                  logic->Clear();
                          });
}

LogicSystem* LogicSystem::Live()
{
    return FindInstance<LogicSystem>();
}

bool LogicSystem::Initialize()
{
    return true;
}

void LogicSystem::Update()
{
    for (size_t i = 0; i < mComponents.size(); ++i)
    {
        LogicComp* comp = mComponents[i];
        // A disabled component keeps its place in the list, and so its turn in the order.
        if (comp && comp->mEnabled)
            comp->Update();
    }
}

void LogicSystem::Clear()
{
    mComponents.clear();
}

} // namespace KRO
