#pragma once
// Typed, synchronous events. A subscription names a listener object (null = broadcast) and an event type;
// Trigger delivers at once, on the caller's thread, to exactly that listener's handlers in subscription order.
#include "Engine/Core/KROBase.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace KRO
{

class IEvent
{
    KRO_RTTI_ROOT(IEvent)
  public:
    IBase* mListener = nullptr;
    std::string mTypeName;
};

class IEventHandler
{
  public:
    virtual ~IEventHandler() = default;
    virtual bool Handle(IEvent* event) = 0;
    bool mbDead = false;
};

template <typename T, typename E> class MemberEventHandler : public IEventHandler
{
  public:
    using Member = bool (T::*)(E*);
    MemberEventHandler(T* object, Member member) : mMember(member), mObject(object) {}
    bool Handle(IEvent* event) override
    {
        if (!mMember || !mObject)
            return false;
        return (mObject->*mMember)(dynamic_cast<E*>(event));
    }
    bool Binds(const T* object, Member member) const { return mObject == object && mMember == member; }

    Member mMember;
    T* mObject;
};

class EventSystem : public IBase
{
    KRO_RTTI(EventSystem, IBase)
  public:
    ~EventSystem() override;

    // Hands `handler` over to the event system. The same handler may be given twice; both entries deliver.
    void Subscribe(IBase* listener, const std::string& typeName, IEventHandler* handler);
    // Subscribes `member` of `object` under E's registered type name (which registers E's record).
    template <typename T, typename E> void Subscribe(IBase* listener, T* object, bool (T::*member)(E*))
    {
        Subscribe(listener, E::GetStaticType()->mName, new MemberEventHandler<T, E>(object, member));
    }

    // Marks dead the first live handler of that listener and type bound to `object` and `member`. Skipping
    // the dead ones matters: a new object at a freed object's address must not leave its handler live.
    // A dead handler is never called again; it leaves every list and is freed once no delivery runs (at
    // once outside a delivery, else when the outermost delivery ends), so the lists do not grow for as long
    // as a scene runs.
    template <typename T, typename E> void Unsubscribe(IBase* listener, T* object, bool (T::*member)(E*))
    {
        auto* handlers = Find(listener, E::GetStaticType()->mName);
        if (!handlers)
            return;
        for (IEventHandler* h : *handlers)
        {
            auto* typed = dynamic_cast<MemberEventHandler<T, E>*>(h);
            if (typed && !h->mbDead && typed->Binds(object, member))
            {
                h->mbDead = true;
                SweepWhenIdle();
                return;
            }
        }
    }

    // Delivers `event` (or a plain IEvent when null) to the live handlers of `listener` and `typeName`.
    void Trigger(const std::string& typeName, IEvent* event, IBase* listener);
    // Convenience: triggers under the event's own type name (the record its GetType returns).
    template <typename E> void Trigger(E& event, IBase* listener) { Trigger(event.GetType()->mName, &event, listener); }

    // Empties the whole table. Safe while a delivery is running: the handlers are freed once it ends.
    void Clear();

    // Entries subscribed under `listener` and `typeName`; dead ones are counted only while a delivery runs.
    size_t HandlerCount(IBase* listener, const std::string& typeName);

  private:
    using HandlerList = std::list<IEventHandler*>; // not owning: mHandlers owns
    HandlerList* Find(IBase* listener, const std::string& typeName);
    using Table = std::unordered_map<IBase*, std::unordered_map<std::string, HandlerList>>;
    // Sweeps now when no delivery runs, else when the outermost one ends.
    void SweepWhenIdle();
    // Drops the parked tables, takes dead entries out of every list (and empty lists out of the table) and
    // frees the dead handlers. Only while no delivery walks a list.
    void Sweep();

    Table mTable;
    // Every handler given over, once each, also one subscribed twice.
    std::unordered_map<IEventHandler*, std::unique_ptr<IEventHandler>> mHandlers;
    // Tables cleared during a delivery are parked here, so the list being walked stays valid until no
    // delivery runs.
    std::list<Table> mParked;
    int mDeliveryDepth = 0;
    bool mbSweepDue = false;
};

} // namespace KRO
