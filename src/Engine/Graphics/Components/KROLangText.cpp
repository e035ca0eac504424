/*
 * Resolves a pair of keys to a string in the current language table and hands it to the text
 * component to build its mesh. FromJson stores the keys and the text found, LateInitialize
 * subscribes and builds the mesh, and each LangEvent repeats the lookup until OnDestroy
 * unsubscribes.
 */
#include "Engine/Graphics/Components/KROLangText.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Language/KROLanguage.h"

#include <nlohmann/json.hpp>

namespace KRO
{

std::string LangText::LookUp(const std::string& key, const std::string& innerKey)
{
    // Each level's type is tested before it is used, because get<std::string>() throws on an entry
    // that is not a string.
    const json& texts = GetInstance<Language>()->mTexts;
    if (!texts.is_object())
        return std::string();
    auto category = texts.find(key);
    if (category == texts.end() || !category->is_object())
        return std::string();
    auto entry = category->find(innerKey);
    if (entry == category->end() || !entry->is_string())
        return std::string();
    return entry->get<std::string>();
}

void LangText::FromJson(const json& j)
{
    TextRenderable::FromJson(j);
    auto key = j.find("mKey");
    mKey = key != j.end() ? key->get<std::string>() : std::string("NO KEY");
    auto inner = j.find("mInnerKey");
    mInnerKey = inner != j.end() ? inner->get<std::string>() : std::string("NO INNER KEY");
    mText = LookUp(mKey, mInnerKey); // the mesh is built at OnCreate
}

void LangText::ToJson(json& j) const
{
    TextRenderable::ToJson(j);
    j["mKey"] = mKey;
    j["mInnerKey"] = mInnerKey;
}

void LangText::LateInitialize()
{
    // The flag keeps a repeated LateInitialize from subscribing twice, and lets OnDestroy
    // unsubscribe only when a subscription exists.
    if (!mbSubscribed)
    {
        GetInstance<EventSystem>()->Subscribe(nullptr, this, &LangText::OnLangEvent);
        mbSubscribed = true;
    }
    SetText(mText);
}

void LangText::OnDestroy()
{
    if (mbSubscribed)
    {
        GetInstance<EventSystem>()->Unsubscribe(nullptr, this, &LangText::OnLangEvent);
        mbSubscribed = false;
    }
    TextRenderable::OnDestroy();
}

bool LangText::OnLangEvent(LangEvent*)
{
    SetText(LookUp(mKey, mInnerKey));
    return false;
}

} // namespace KRO
