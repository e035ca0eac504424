#include "Engine/Core/KROEvents.h"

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
    // during the walk are reached in the same walk. A Clear during the walk moves the list to the
    // graveyard instead of freeing it, so the iterator stays valid too.
    ++mDeliveryDepth;
    for (auto it = handlers->begin(); it != handlers->end(); ++it)
    {
        if (!(*it)->mbDead)
            (*it)->Handle(event);
    }
    --mDeliveryDepth;
    if (mDeliveryDepth == 0)
        FreeGraveyard();
}

void EventSystem::Clear()
{
    if (mDeliveryDepth > 0)
    {
        // A handler cleared the table while a delivery walks one of its lists. Moving the map keeps its
        // nodes (and so the list being walked) alive; every handler is dead, so the walk runs nothing more.
        for (auto& [listener, byType] : mTable)
            for (auto& [name, list] : byType)
                for (IEventHandler* h : list)
                    h->mbDead = true;
        mGraveyard.push_back(std::move(mTable));
        mTable = {};
        return;
    }
    FreeTable(mTable);
    mTable.clear();
}

void EventSystem::FreeTable(Table& table)
{
    for (auto& [listener, byType] : table)
        for (auto& [name, list] : byType)
            for (IEventHandler* h : list)
                delete h;
}

void EventSystem::FreeGraveyard()
{
    for (auto& table : mGraveyard)
        FreeTable(table);
    mGraveyard.clear();
}

size_t EventSystem::HandlerCount(IBase* listener, const std::string& typeName)
{
    HandlerList* handlers = Find(listener, typeName);
    return handlers ? handlers->size() : 0;
}

} // namespace KRO
