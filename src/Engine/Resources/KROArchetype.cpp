#include "Engine/Resources/KROArchetype.h"

#include "Engine/Core/KRODiagnostics.h"
#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROBlockCheck.h"
#include "Engine/Scene/KROGameObject.h"

#include <cstdio>
#include <exception>

namespace KRO
{

GameObject* InstantiateArchetype(const std::string& name, GameObject* target, bool refresh, ArchetypeStart start)
{
    // The name becomes part of a path, and effect tables in data name archetypes too.
    if (!IsPlainFileName(name))
    {
        Report("Archetype", "\"%s\" is not a plain archetype name; nothing is placed", name.c_str());
        return nullptr;
    }
    const std::string fileName = name + ".arch";
    ResourceManager* resources = GetInstance<ResourceManager>();
    if (refresh)
        resources->LoadResource(("data\\Archetypes\\" + fileName).c_str(), true, true);
    TResource<Archetype>* wrapper = resources->GetResource<Archetype>(fileName.c_str());
    const Archetype* archetype = wrapper->GetRawResource();
    if (!archetype)
        return nullptr;
    const std::string source = wrapper->mFilePath.mFullPath.empty() ? fileName : wrapper->mFilePath.mFullPath;
    return InstantiateArchetype(*archetype, target, start, source);
}

GameObject* InstantiateArchetype(const Archetype& archetype, GameObject* target, ArchetypeStart start,
                                 const std::string& source)
{
    if (!target)
    {
        Report("Archetype", "%s: no space to place the object in; nothing is placed", source.c_str());
        return nullptr;
    }
    GameObject* object = GetInstance<Factory>()->Create<GameObject>();
    target->AddChild(object);
    try
    {
        object->FromJson(archetype.mDocument);
    }
    catch (const json::exception& e)
    {
        // The object has not started, so deleting it undoes everything (it also leaves the target's list).
        const std::string where = FindUnreadableKey(archetype.mDocument);
        Report("Archetype", "%s: key %s: %s; nothing is placed", source.c_str(), where.empty() ? "?" : where.c_str(),
               JsonErrorText(e.what()).c_str());
        delete object;
        return nullptr;
    }
    catch (const std::exception& e)
    {
        Report("Archetype", "%s: cannot be read (%s); nothing is placed", source.c_str(), e.what());
        delete object;
        return nullptr;
    }
    if (start == ArchetypeStart::Start)
    {
        try
        {
            object->Initialize();
            object->LateInitialize();
        }
        catch (const std::exception& e)
        {
            // A half-started object may already be known to the systems, so it is not deleted here: it stays
            // in its space, which clears it with the scene.
            Report("Archetype", "%s: the object failed to start (%s)", source.c_str(), e.what());
        }
    }
    return object;
}

} // namespace KRO
