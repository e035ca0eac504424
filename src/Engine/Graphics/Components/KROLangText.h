#pragma once
// LangText: a TextRenderable whose string is the entry [mKey][mInnerKey] of the current language table. It
// reads the entry again whenever a LangEvent is broadcast (the language buttons raise one after switching).
// A pair the table lacks, or an entry that is not a string, gives an empty text.
//
// Block "LangText": the TextRenderable keys, then "mKey" and "mInnerKey" (both optional on reading, "NO KEY"
// and "NO INNER KEY" when absent; both always written).
#include "Engine/Core/KROEvents.h"
#include "Engine/Graphics/Components/KROTextRenderable.h"

#include <string>

namespace KRO
{

// Broadcast (no listener) after the language changed.
class LangEvent : public IEvent
{
    KRO_RTTI(LangEvent, IEvent)
};

class LangText : public TextRenderable
{
    KRO_RTTI(LangText, TextRenderable)
  public:
    // TextRenderable's block, then the keys and the text they name in the current table.
    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    // Subscribes to LangEvent on the broadcast channel, then builds the mesh of the current text.
    void LateInitialize() override;
    // Unsubscribes, then releases the mesh as TextRenderable does.
    void OnDestroy() override;
    bool Edit() override;

    // Takes the current table's text for the keys and rebuilds the mesh. Returns false.
    bool OnLangEvent(LangEvent* event);

    // The current language table's text for [key][innerKey], or "" when it has none.
    static std::string LookUp(const std::string& key, const std::string& innerKey);

    std::string mKey;      // category: "Button", "Text", "Dialogue", "Onomatopoeia", "Credits"
    std::string mInnerKey; // the text's key inside the category

  private:
    bool mbSubscribed = false;
};

} // namespace KRO
