#include "Engine/Core/KROEvents.h"

#include <unordered_set>

namespace KRO
{

EventSystem::~EventSystem()
{
    Clear();
    FreeGraveyard();
}

void EventSystem::Subscribe(IBase* listener, const std::string& typeName, IEventHandler* handler)
{
    if (!handler)
        return;
    mTable[listener][typeName].push_back(handler);
}

EventSystem::HandlerList* EventSystem::Find(IBase* listener, const std::string& typeName)
{
    auto byListener = mTable.find(listener);
    if (byListener == mTable.end())
        return nullptr;
    auto byType = byListener->second.find(typeName);
    return byType == byListener->second.end() ? nullptr : &byType->second;
}

void EventSystem::Trigger(const std::string& typeName, IEvent* event, IBase* listener)
{
    HandlerList* handlers = Find(listener, typeName);
    if (!handlers)
        return;
    IEvent plain;
    if (!event)
        event = &plain;
    event->mTypeName = typeName;
    event->mListener = listener;

    // std::list keeps iterators valid while handlers append to the same list, so handlers subscribed
    // during the walk are reached in the same walk. Map nodes never move on rehash, so the list stays put
    // while handlers subscribe elsewhere. A Clear during the walk moves the table to the graveyard instead
    // of freeing it, so the list and its iterator stay valid too.
    // The depth drops again even when a handler throws, so later Clears free at once.
    struct Depth
    {
        EventSystem& mEvents;
        explicit Depth(EventSystem& events) : mEvents(events) { ++mEvents.mDeliveryDepth; }
        ~Depth()
        {
            if (--mEvents.mDeliveryDepth == 0 && !mEvents.mGraveyard.empty())
                mEvents.FreeGraveyard();
        }
    } depth(*this);
    for (auto it = handlers->begin(); it != handlers->end(); ++it)
    {
        if (!(*it)->mbDead)
            (*it)->Handle(event);
    }
}

void EventSystem::Clear()
{
    if (mDeliveryDepth > 0)
    {
        // A handler cleared the table while a delivery walks one of its lists (a handler that clears the
        // scene). Moving the map keeps its nodes, and so the list being walked, alive; every old handler is
        // marked dead, so the rest of the walk calls nothing of the old scene.
        for (auto& [listener, byType] : mTable)
            for (auto& [name, list] : byType)
                for (IEventHandler* h : list)
                    h->mbDead = true;
        mGraveyard.push_back(std::move(mTable));
        mTable = {};
        return;
    }
    Table old = std::move(mTable);
    mTable = {};
    FreeTable(old);
}

void EventSystem::FreeTable(Table& table)
{
    // A handler may sit in several lists (subscribed twice), so each pointer is deleted once. A handler that
    // was subscribed again into the live table after a Clear stays with the live table.
    std::unordered_set<IEventHandler*> doomed;
    for (auto& [listener, byType] : table)
        for (auto& [name, list] : byType)
            doomed.insert(list.begin(), list.end());
    for (auto& [listener, byType] : mTable)
        for (auto& [name, list] : byType)
            for (IEventHandler* h : list)
                doomed.erase(h);
    for (IEventHandler* h : doomed)
        delete h;
    table.clear();
}

void EventSystem::FreeGraveyard()
{
    // Every table in the graveyard is freed together, so a handler that appears in two of them goes once.
    Table merged;
    for (auto& table : mGraveyard)
        for (auto& [listener, byType] : table)
            for (auto& [name, list] : byType)
            {
                auto& into = merged[listener][name];
                into.splice(into.end(), list);
            }
    mGraveyard.clear();
    FreeTable(merged);
}

size_t EventSystem::HandlerCount(IBase* listener, const std::string& typeName)
{
    HandlerList* handlers = Find(listener, typeName);
    return handlers ? handlers->size() : 0;
}

} // namespace KRO
