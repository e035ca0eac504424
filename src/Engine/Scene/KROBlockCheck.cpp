#include "Engine/Scene/KROBlockCheck.h"

#include "Engine/Core/KROFactory.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Scene/KROGameObject.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace KRO
{

namespace
{
std::string Join(const std::string& prefix, const std::string& part)
{
    return prefix.empty() ? part : prefix + "." + part;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// The name of a block, for the path, when it has a readable one.
std::string NameOf(const json& block)
{
    if (block.is_object())
        if (auto it = block.find("name"); it != block.end() && it->is_string())
            return "(" + Quoted(it->get<std::string>()) + ")";
    return {};
}

// True when `read` throws a JSON error.
template <typename Read> bool Fails(Read&& read)
{
    try
    {
        read();
        return false;
    }
    catch (const json::exception&)
    {
        return true;
    }
}

std::string CheckComponent(const json& block, const std::string& path)
{
    if (!block.is_object())
        return path;
    auto typeIt = block.find("_type");
    if (typeIt == block.end() || typeIt->is_null())
        return {};
    if (!typeIt->is_string())
        return Join(path, Quoted("_type"));
    const std::string type = typeIt->get<std::string>();
    const std::string here = path + "(" + type + ")";
    Factory* factory = GetInstance<Factory>();

    auto readAlone = [&](const json& part) -> bool
    {
        // The owner outlives the component: component destructors may look at their owner.
        GameObject owner;
        std::unique_ptr<IBase> made(factory->Create(type));
        auto* comp = dynamic_cast<IComp*>(made.get());
        if (!comp)
            return false;
        comp->mOwner = &owner;
        return Fails([&] { comp->FromJson(part); });
    };

    // A block that reads, to try one key of the bad block at a time on: a fresh component's own output. Many
    // components take every key as required, so a key tried alone would fail for the keys it lacks and the
    // first key tried would be named, whichever key is wrong.
    json base = json::object();
    {
        GameObject owner;
        std::unique_ptr<IBase> made(factory->Create(type));
        auto* comp = dynamic_cast<IComp*>(made.get());
        if (!comp)
            return {};
        comp->mOwner = &owner;
        if (Fails([&] { comp->ToJson(base); }) || !base.is_object())
            base = json::object();
    }
    base["_type"] = type;
    const bool baseReads = !readAlone(base);

    for (auto it = block.begin(); it != block.end(); ++it)
    {
        if (it.key() == "_type")
            continue;
        json part = baseReads ? base : json::object();
        part["_type"] = type;
        part[it.key()] = it.value();
        if (readAlone(part))
            return Join(here, Quoted(it.key()));
    }
    // Keys that only fail together.
    if (readAlone(block))
        return here;
    return {};
}
} // namespace

std::string FindUnreadableKey(const json& block, const std::string& prefix)
{
    if (block.is_null())
        return {};
    if (!block.is_object())
        return prefix.empty() ? "(the block itself)" : prefix;

    for (const char* key : {"uid", "tag", "name", "locked"})
    {
        auto it = block.find(key);
        if (it == block.end())
            continue;
        json part = json::object();
        part[key] = *it;
        GameObject scratch;
        if (Fails([&] { scratch.FromJson(part); }))
            return Join(prefix, Quoted(key));
    }

    if (auto it = block.find("components"); it != block.end() && !it->is_null())
    {
        if (!it->is_array())
            return Join(prefix, Quoted("components"));
        for (size_t i = 0; i < it->size(); ++i)
        {
            std::string found = CheckComponent((*it)[i], Join(prefix, "components[" + std::to_string(i) + "]"));
            if (!found.empty())
                return found;
        }
    }

    if (auto it = block.find("children"); it != block.end() && !it->is_null())
    {
        if (!it->is_array())
            return Join(prefix, Quoted("children"));
        for (size_t i = 0; i < it->size(); ++i)
        {
            const json& child = (*it)[i];
            std::string found =
                FindUnreadableKey(child, Join(prefix, "children[" + std::to_string(i) + "]" + NameOf(child)));
            if (!found.empty())
                return found;
        }
    }
    return {};
}

std::string JsonErrorText(const char* what)
{
    std::string text = what ? what : "";
    if (text.rfind("[json.exception.", 0) == 0)
        if (size_t end = text.find("] "); end != std::string::npos)
            text.erase(0, end + 2);
    return text;
}

} // namespace KRO
