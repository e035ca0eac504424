// The audio component's inspector panel, kept apart so the playing code never includes the GUI.
#include "Engine/Audio/KROAudio.h"
#include "Engine/Audio/KROAudioComp.h"
#include "Engine/Audio/KROSound.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/Audio/KROAudioRuntime.h"
#include "Engine/Platform/KROFilePath.h"
#include "Engine/Resources/KROResourceManager.h"

#include <imgui.h>
#include <string>
#include <vector>

namespace KRO
{

namespace
{
// The inspector's "Audio type" choice is one value for every audio panel, taken from the first one shown.
int gAudioTypeSelection = 0;
// Set once and never cleared here, so later panels do not overwrite the shared choice with their
// own group.
bool gAudioTypeTaken = false;
} // namespace

// Drawing and editing are one step: each call shows the widgets and writes changed values straight
// into the members.
bool AudioComp::Edit()
{
    if (mSound)
        ImGui::Text("Current Sound: %s", mSound->mFilePath.mName.c_str());
    ImGui::InputInt("Loop Count: %s", &mLoopCount, 1, 100);
    ImGui::Text("Loop Count: %d", mLoopCount);
    ImGui::Checkbox("Loop", &mbLooping);
    ImGui::Checkbox("Pause", &mbPaused);

    if (!gAudioTypeTaken)
    {
        // A component without a group gives -1 here, which selects neither list entry; the cast
        // back below turns -1 into 4294967295 again, so the group survives being shown.
        gAudioTypeSelection = static_cast<int>(mGroupID);
        gAudioTypeTaken = true;
    }
    const char* types[] = {"Music", "SFX"};
    ImGui::ListBox("Audio type", &gAudioTypeSelection, types, 2);
    mGroupID = static_cast<uint32_t>(gAudioTypeSelection);

    const bool music = gAudioTypeSelection == 0;
    // With -1 there is no folder to offer, so the file tree is left out.
    if (gAudioTypeSelection == 0 || gAudioTypeSelection == 1)
    {
        if (ImGui::TreeNode(music ? "Select Music" : "Select SFX"))
        {
            std::vector<std::string> entries;
            // The folder is read again on each call while the tree node is open, so new files show
            // up without a restart.
            ListFolder(music ? "data/Music/" : "data/SFX/", entries, nullptr);
            for (const std::string& entry : entries)
            {
                FilePath file;
                file.SetPath(entry.c_str());
                const std::string fileName = file.mName + file.mExtension;
                // For example, "boom.ogg" contains none of the three and is skipped, while
                // "boom.wav" is offered.
                if (fileName.find("wav") == std::string::npos && fileName.find("mp3") == std::string::npos &&
                    fileName.find("mp4") == std::string::npos)
                    continue;
                if (!ImGui::Selectable(fileName.c_str()))
                    continue;
                // Stopped before the resource changes, so the old sound does not play on under the
                // new name. Choosing a file starts nothing; the "Play" row does that.
                StopChannel();
                mSound = GetInstance<ResourceManager>()->GetResource<Sound>(fileName.c_str());
                mSound->mName = fileName;
                if (music)
                {
                    mGroupID = 0;
                    // Stored before any Play, so music picked here starts with endless looping.
                    mLoopCount = -1;
                }
                else
                {
                    mGroupID = 1;
                    mLoopCount = 0;
                    mbLooping = false;
                    if (IsChannelPlaying(mChannel))
                        mChannel->setLoopCount(0);
                }
            }
            // ImGui wants this call only for a node that returned true, hence its place inside the
            // branch.
            ImGui::TreePop();
        }
    }
    // Selectable stands first in the condition so that the row is drawn even when no sound is
    // chosen.
    if (ImGui::Selectable("Play") && mSound)
        Play(mSound->GetRawResource());
    return false;
}

} // namespace KRO
