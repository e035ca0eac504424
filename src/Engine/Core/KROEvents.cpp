#include "Engine/Core/KROEvents.h"

namespace KRO
{

EventSystem::~EventSystem()
{
    // mHandlers frees every handler; the lists only point at them.
    mParked.clear();
    mTable.clear();
}

void EventSystem::Subscribe(IBase* listener, const std::string& typeName, IEventHandler* handler)
{
    if (!handler)
        return;
    if (!mHandlers.count(handler))
        mHandlers.emplace(handler, std::unique_ptr<IEventHandler>(handler));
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
    // while handlers subscribe elsewhere. Nothing leaves a list while any delivery runs: an unsubscribed
    // handler is only marked, and a Clear parks the table, so the list and its iterator stay valid.
    // The depth drops again even when a handler throws, and the outermost delivery sweeps what died.
    struct Depth
    {
        EventSystem& mEvents;
        explicit Depth(EventSystem& events) : mEvents(events) { ++mEvents.mDeliveryDepth; }
        ~Depth()
        {
            if (--mEvents.mDeliveryDepth == 0 && mEvents.mbSweepDue)
                mEvents.Sweep();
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
    // Every old handler is marked dead, so the rest of a running walk (a handler that clears the scene)
    // calls nothing of the old scene.
    for (auto& [handler, owned] : mHandlers)
        handler->mbDead = true;
    if (mDeliveryDepth > 0)
    {
        // Moving the map keeps its nodes, and so the list being walked, alive.
        mParked.push_back(std::move(mTable));
        mTable = {};
    }
    else
        mTable.clear();
    SweepWhenIdle();
}

void EventSystem::SweepWhenIdle()
{
    if (mDeliveryDepth > 0)
        mbSweepDue = true;
    else
        Sweep();
}

void EventSystem::Sweep()
{
    mbSweepDue = false;
    mParked.clear();
    for (auto byListener = mTable.begin(); byListener != mTable.end();)
    {
        auto& byType = byListener->second;
        for (auto list = byType.begin(); list != byType.end();)
        {
            list->second.remove_if([](const IEventHandler* h) { return h->mbDead; });
            list = list->second.empty() ? byType.erase(list) : std::next(list);
        }
        byListener = byType.empty() ? mTable.erase(byListener) : std::next(byListener);
    }
    for (auto it = mHandlers.begin(); it != mHandlers.end();)
        it = it->first->mbDead ? mHandlers.erase(it) : std::next(it);
}

size_t EventSystem::HandlerCount(IBase* listener, const std::string& typeName)
{
    HandlerList* handlers = Find(listener, typeName);
    return handlers ? handlers->size() : 0;
}

} // namespace KRO
