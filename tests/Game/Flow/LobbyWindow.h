#pragma once
// What the window tests of the dialogue screens read off the running game: the screen's manager in the lobby
// scene, and how much of a picture's line panel is lit by text.
#include "Engine/Core/KROSingleton.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Game/Flow/KRODialogueManager.h"
#include "Support/GameWindow.h"

namespace KROTest
{

// The dialogue screen of the running lobby scene, or null while another scene is on.
inline KRO::DialogueManager* LobbyManager()
{
    KRO::Scene* scene = KRO::GetInstance<KRO::Scene>();
    if (scene->mSpaces.empty() || scene->mSpaces.front()->mName != "Main")
        return nullptr;
    KRO::GameObject* object = KRO::FindGameStateManagerObject();
    return object ? object->GetComp<KRO::DialogueManager>() : nullptr;
}

// Pixels in the line panel (the lower part of the screen, right of the left portrait) as bright as the text.
inline int PanelTextPixels(const Shot& shot)
{
    int count = 0;
    for (int y = 0; y < shot.height * 330 / 1080; ++y)
        for (int x = shot.width * 100 / 1920; x < shot.width; ++x)
        {
            const uint8_t* p = &shot.pixels[(static_cast<size_t>(y) * shot.width + x) * 4];
            count += p[0] > 200 && p[1] > 190 && p[2] > 170;
        }
    return count;
}

} // namespace KROTest
