// Synchronous events: who hears what, in which order, and what survives unsubscribing, re-entrant
// delivery and a clear in the middle of a delivery.
#include "Engine/Core/KROEvents.h"
#include "Engine/Core/KROSingleton.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

using namespace KRO;

namespace
{

class PingEvent : public IEvent
{
    KRO_RTTI(PingEvent, IEvent)
  public:
    int mValue = 0;
};

class PongEvent : public IEvent
{
    KRO_RTTI(PongEvent, IEvent)
};

// Every handler in these tests appends here, so the order of the entries is the order in which
// handlers ran. It is a global, so SetUp has to clear it for each test.
std::vector<std::string> gLog;

class Listener : public IBase
{
    KRO_RTTI(Listener, IBase)
  public:
    explicit Listener(std::string id) : mId(std::move(id)) {}
    bool OnPing(PingEvent* event)
    {
        // A null event is logged instead of dereferenced, so a test can see that the handler ran
        // without a usable event. Id "a" with value 7 logs "a:7", and with no event it logs
        // "a:null".
        gLog.push_back(mId + (event ? ":" + std::to_string(event->mValue) : ":null"));
        return true;
    }
    bool OnPong(PongEvent*)
    {
        gLog.push_back(mId + ":pong");
        return true;
    }
    std::string mId;
};

// A handler running arbitrary test code; counts how many were freed.
class FnHandler : public IEventHandler
{
  public:
    explicit FnHandler(std::function<void(IEvent*)> fn) : mFn(std::move(fn)) {}
    // The count is static because the handlers it counts are gone by the time a test reads it.
    ~FnHandler() override { ++sFreed; }
    bool Handle(IEvent* event) override
    {
        mFn(event);
        return true;
    }
    std::function<void(IEvent*)> mFn;
    static inline int sFreed = 0;
};

class EventTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // This comes before the counter is reset: deleting the singletons also frees handlers
        // still subscribed, and those would otherwise be counted against the new test.
        DeleteAllSingletons();
        gLog.clear();
        FnHandler::sFreed = 0;
        mEvents = GetInstance<EventSystem>();
    }
    void TearDown() override { DeleteAllSingletons(); }

    // The event can live on the stack because Trigger runs the handlers before it returns. A null
    // listener makes it a broadcast.
    void Ping(IBase* listener, int value)
    {
        PingEvent event;
        event.mValue = value;
        mEvents->Trigger(event, listener);
    }
    // The text is captured by value since the handler runs long after this call has returned.
    // Whoever subscribes the result hands it to the event system, which deletes it; tests must not
    // delete it themselves.
    FnHandler* Log(const std::string& text)
    {
        return new FnHandler([text](IEvent*) { gLog.push_back(text); });
    }

    EventSystem* mEvents = nullptr;
};

TEST_F(EventTest, NobodyListeningDoesNothing)
{
    Listener a("a");
    Ping(nullptr, 1);
    Ping(&a, 2);
    mEvents->Trigger("NoSuchEvent", nullptr, nullptr);
    // A listener with other subscriptions, but not this type.
    mEvents->Subscribe(&a, &a, &Listener::OnPong);
    // There is a list for this listener by now, but under PongEvent, so a lookup by listener alone
    // would wrongly log "a:pong" here.
    Ping(&a, 3);
    EXPECT_TRUE(gLog.empty());
    EXPECT_EQ(mEvents->HandlerCount(&a, "PingEvent"), 0u);
}

TEST_F(EventTest, HandlersRunInSubscriptionOrderWithTheEventFilledIn)
{
    Listener a("a"), b("b"), c("c");
    // The order b, a, c differs from both the alphabetical and the declaration order, so a list
    // sorted by name or address is unlikely to pass by luck.
    mEvents->Subscribe(nullptr, &b, &Listener::OnPing);
    mEvents->Subscribe(nullptr, &a, &Listener::OnPing);
    mEvents->Subscribe(nullptr, &c, &Listener::OnPing);
    PingEvent event;
    event.mValue = 7;
    // The caller's own object is passed on, not a copy: the type name and listener that Trigger
    // fills in can be read from it afterwards.
    mEvents->Trigger("PingEvent", &event, nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"b:7", "a:7", "c:7"}));
    EXPECT_EQ(event.mTypeName, "PingEvent");
    EXPECT_EQ(event.mListener, nullptr);
}

TEST_F(EventTest, OnlyHandlersOfExactlyThatListenerHear)
{
    Listener a("a"), b("b");
    struct Case
    {
        const char* mTitle;
        IBase* mSubscribedUnder;
        IBase* mSentUnder;
        bool mHeard;
    };
    // Each row is the title, the listener subscribed under, the listener sent under, and whether
    // the handler should run. The two must be equal, and null matches only null.
    const Case cases[] = {
        {"broadcast to broadcast", nullptr, nullptr, true},
        {"object to object", &a, &a, true},
        {"broadcast does not reach an object's handler", &a, nullptr, false},
        {"an object's event does not reach broadcast handlers", nullptr, &a, false},
        {"another object's event", &a, &b, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mTitle);
        // Without this the handlers of earlier rows would still listen. The broadcast handler of
        // row one would then hear the broadcast of row three, which expects silence.
        mEvents->Clear();
        gLog.clear();
        mEvents->Subscribe(c.mSubscribedUnder, &a, &Listener::OnPing);
        Ping(c.mSentUnder, 1);
        EXPECT_EQ(gLog.size(), c.mHeard ? 1u : 0u);
    }
}

TEST_F(EventTest, SubscribingRegistersTheEventTypeUnderIEvent)
{
    Listener a("a");
    mEvents->Subscribe(&a, &a, &Listener::OnPing);
    auto it = TypeRegistry().find("PingEvent");
    ASSERT_NE(it, TypeRegistry().end());
    // Checked with ASSERT because the next line dereferences the parent.
    ASSERT_NE(it->second.mParent, nullptr);
    EXPECT_EQ(it->second.mParent->mName, "IEvent");
    EXPECT_EQ(mEvents->HandlerCount(&a, "PingEvent"), 1u);
}

TEST_F(EventTest, UnsubscribedHandlerIsSkippedAndLeavesTheListAtOnceOutsideADelivery)
{
    Listener a("a"), b("b");
    mEvents->Subscribe(nullptr, &a, &Listener::OnPing);
    mEvents->Subscribe(nullptr, &b, &Listener::OnPing);
    mEvents->Unsubscribe(nullptr, &a, &Listener::OnPing);
    // Not subscribed in that list: nothing happens.
    mEvents->Unsubscribe(&a, &a, &Listener::OnPing);
    // Right listener but the wrong event type, so the entry of b under PingEvent stays as it is.
    mEvents->Unsubscribe(nullptr, &a, &Listener::OnPong);
    Ping(nullptr, 1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"b:1"}));
    EXPECT_EQ(mEvents->HandlerCount(nullptr, "PingEvent"), 1u);
}

TEST_F(EventTest, HandlersUnsubscribedDuringADeliveryAreSweptWhenTheOutermostDeliveryEnds)
{
    // A long scene that makes and ends objects for ever must not grow its lists: what died in a delivery,
    // nested or not, is gone once the outermost one returns.
    Listener a("a"), b("b");
    // b is subscribed first, so it hears the ping before the next handler in the list gets it
    // unsubscribed.
    mEvents->Subscribe(nullptr, &b, &Listener::OnPing);
    size_t countInside = 0;
    // Runs two deliveries deep, inside the pong that the ping handler sends. Unsubscribing here
    // only marks b's entry, so the count taken right after it still includes b.
    mEvents->Subscribe(&a, "PongEvent",
                       new FnHandler(
                           [&](IEvent*)
                           {
                               mEvents->Unsubscribe(nullptr, &b, &Listener::OnPing);
                               countInside = mEvents->HandlerCount(nullptr, "PingEvent");
                           }));
    mEvents->Subscribe(nullptr, "PingEvent",
                       new FnHandler(
                           [&](IEvent*)
                           {
                               PongEvent pong;
                               mEvents->Trigger(pong, &a);
                               // The inner delivery has ended, the outer walk has not: still listed.
                               EXPECT_EQ(mEvents->HandlerCount(nullptr, "PingEvent"), 2u);
                           }));
    Ping(nullptr, 1);
    // b's marked entry plus the ping handler itself make 2.
    EXPECT_EQ(countInside, 2u);
    // b ran before it was unsubscribed; afterwards it is out of the list.
    EXPECT_EQ(gLog, (std::vector<std::string>{"b:1"}));
    // Only the ping handler is left. The sweep has to wait for the outermost delivery, as removing
    // entries earlier would shift the list under the outer walk.
    EXPECT_EQ(mEvents->HandlerCount(nullptr, "PingEvent"), 1u);

    // No delivery is running here, so each Unsubscribe must take its entry out at once and the
    // count is back to 0 in every round.
    for (int i = 0; i < 100; ++i)
    {
        Listener shortLived("short");
        mEvents->Subscribe(&shortLived, &shortLived, &Listener::OnPing);
        mEvents->Unsubscribe(&shortLived, &shortLived, &Listener::OnPing);
        EXPECT_EQ(mEvents->HandlerCount(&shortLived, "PingEvent"), 0u);
    }
}

TEST_F(EventTest, UnsubscribeMarksOneLiveHandlerAtATime)
{
    Listener a("a");
    mEvents->Subscribe(nullptr, &a, &Listener::OnPing);
    mEvents->Subscribe(nullptr, &a, &Listener::OnPing);
    // Two equal subscriptions are two entries, and one call ends just one of them. The ping after
    // it therefore logs once, not twice and not zero times.
    mEvents->Unsubscribe(nullptr, &a, &Listener::OnPing);
    Ping(nullptr, 1);
    EXPECT_EQ(gLog.size(), 1u);
    mEvents->Unsubscribe(nullptr, &a, &Listener::OnPing);
    Ping(nullptr, 2);
    // Still 1 from the first ping: the second call ended the other entry, so ping 2 added nothing.
    EXPECT_EQ(gLog.size(), 1u);
}

TEST_F(EventTest, NewObjectAtAFreedAddressLeavesNoLiveHandler)
{
    // Objects made and destroyed in one place, as projectiles and effects are: each subscribes under
    // itself and unsubscribes in its destroy step.
    alignas(Listener) unsigned char storage[sizeof(Listener)];
    for (const char* id : {"first", "second"})
    {
        // Placement new puts every object at the same address, which is also its listener key. A
        // handler left live by an earlier object would be found again under that key.
        auto* object = new (storage) Listener(id);
        mEvents->Subscribe(object, object, &Listener::OnPing);
        mEvents->Unsubscribe(object, object, &Listener::OnPing);
        // Storage of this kind runs no destructor by itself, so it is called by hand, and only
        // after the object has unsubscribed.
        object->~Listener();
    }
    // The witness never subscribes, so anything logged for it comes from a handler of a former
    // object at this address.
    auto* witness = new (storage) Listener("witness");
    Ping(witness, 1);
    // The streamed front() is evaluated only when the check fails, and then the log is not empty.
    EXPECT_TRUE(gLog.empty()) << gLog.front();
    witness->~Listener();
}

TEST_F(EventTest, HandlerSubscribedDuringDeliveryRunsInTheSameDelivery)
{
    Listener a("a");
    mEvents->Subscribe(&a, "PingEvent",
                       new FnHandler(
                           [&](IEvent*)
                           {
                               gLog.push_back("first");
                               // This adds to the very list being walked, so the walk must cope
                               // with the list growing and must look at its current end. The added
                               // handler subscribes nothing, so the walk ends after it.
                               mEvents->Subscribe(&a, "PingEvent", Log("added"));
                           }));
    Ping(&a, 1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"first", "added"}));
}

TEST_F(EventTest, NestedTriggerIsDeliveredBeforeTheOuterHandlerGoesOn)
{
    Listener a("a");
    mEvents->Subscribe(&a, &a, &Listener::OnPong);
    mEvents->Subscribe(&a, "PingEvent",
                       new FnHandler(
                           [&](IEvent*)
                           {
                               gLog.push_back("ping begins");
                               PongEvent pong;
                               // Trigger returns only when a has handled the pong, which puts
                               // "a:pong" between the two ping entries. The second ping handler
                               // waits until this whole handler is done.
                               mEvents->Trigger(pong, &a);
                               gLog.push_back("ping ends");
                           }));
    mEvents->Subscribe(&a, "PingEvent", Log("second ping handler"));
    Ping(&a, 1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"ping begins", "a:pong", "ping ends", "second ping handler"}));
}

TEST_F(EventTest, NullEventCarriesTypeAndListenerInAPlainEvent)
{
    Listener a("a");
    IEvent* seen = nullptr;
    std::string seenType;
    IBase* seenListener = nullptr;
    mEvents->Subscribe(&a, "PingEvent",
                       new FnHandler(
                           [&](IEvent* e)
                           {
                               // The name and listener are copied during the delivery. The pointer
                               // is only compared with null later and never followed, since the
                               // event need not outlive the call.
                               seen = e;
                               seenType = e->mTypeName;
                               seenListener = e->mListener;
                           }));
    mEvents->Subscribe(&a, &a, &Listener::OnPing);
    mEvents->Trigger("PingEvent", nullptr, &a);
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(seenType, "PingEvent");
    EXPECT_EQ(seenListener, &a);
    // The typed handler's downcast of a plain event gives null.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a:null"}));
}

TEST_F(EventTest, MemberHandlerWithoutObjectOrMemberReturnsFalse)
{
    Listener a("a");
    PingEvent event;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    EXPECT_FALSE((MemberEventHandler<Listener, PingEvent>(nullptr, &Listener::OnPing).Handle(&event)));
    EXPECT_FALSE((MemberEventHandler<Listener, PingEvent>(&a, nullptr).Handle(&event)));
    EXPECT_TRUE((MemberEventHandler<Listener, PingEvent>(&a, &Listener::OnPing).Handle(&event)));
}

TEST_F(EventTest, ClearStopsEveryDeliveryAndFreesEachHandlerOnce)
{
    Listener a("a");
    // One handler under two entries: it runs twice per ping but may be deleted only once.
    FnHandler* twice = Log("twice");
    mEvents->Subscribe(nullptr, "PingEvent", twice);
    mEvents->Subscribe(nullptr, "PingEvent", twice);
    mEvents->Subscribe(&a, "PingEvent", Log("object"));
    Ping(nullptr, 1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"twice", "twice"}));

    mEvents->Clear();
    // Three entries but two distinct handlers, so 2 is right; 3 would mean a double delete.
    EXPECT_EQ(FnHandler::sFreed, 2);
    gLog.clear();
    Ping(nullptr, 2);
    Ping(&a, 3);
    EXPECT_TRUE(gLog.empty());
    EXPECT_EQ(mEvents->HandlerCount(nullptr, "PingEvent"), 0u);
}

TEST_F(EventTest, ClearDuringDeliveryRunsNothingMoreAndFreesAfterwards)
{
    Listener a("a");
    // The handler clears the system while it is itself running, so its own deletion must wait
    // until the delivery ends; it still uses its captures after Clear.
    mEvents->Subscribe(nullptr, "PingEvent",
                       new FnHandler(
                           [&](IEvent*)
                           {
                               gLog.push_back("clearing");
                               mEvents->Clear();
                               // Subscriptions of the next scene, made inside the same delivery.
                               mEvents->Subscribe(nullptr, "PingEvent", Log("next scene"));
                           }));
    mEvents->Subscribe(nullptr, "PingEvent", Log("old scene"));
    Ping(nullptr, 1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"clearing"}));
    // The clearing handler and "old scene" are freed. "next scene" belongs to the new
    // subscriptions, so it did not run in this delivery and is still alive for the next ping.
    EXPECT_EQ(FnHandler::sFreed, 2);

    gLog.clear();
    Ping(nullptr, 2);
    EXPECT_EQ(gLog, (std::vector<std::string>{"next scene"}));
}

TEST_F(EventTest, ClearInANestedDeliveryIsSafeForTheOuterWalk)
{
    Listener a("a");
    // Clears everything from inside the inner delivery, while the outer ping handler is still in
    // the middle of its call.
    mEvents->Subscribe(&a, "PongEvent", new FnHandler([&](IEvent*) { mEvents->Clear(); }));
    mEvents->Subscribe(&a, "PingEvent",
                       new FnHandler(
                           [&](IEvent*)
                           {
                               PongEvent pong;
                               mEvents->Trigger(pong, &a);
                               gLog.push_back("outer goes on");
                           }));
    mEvents->Subscribe(&a, "PingEvent", Log("old scene"));
    Ping(&a, 1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"outer goes on"}));
    // The pong handler, the outer ping handler and "old scene", all freed by the time the outer
    // ping has returned.
    EXPECT_EQ(FnHandler::sFreed, 3);
}

TEST_F(EventTest, HandlerThatThrowsLeavesNoDeliveryOpen)
{
    mEvents->Subscribe(nullptr, "PingEvent", new FnHandler([](IEvent*) { throw std::runtime_error("bad data"); }));
    EXPECT_THROW(Ping(nullptr, 1), std::runtime_error);
    // Clear frees at once only when no delivery is running. Had the exception left the delivery
    // counted as open, the handler would be kept for later and the count would stay 0.
    mEvents->Clear();
    EXPECT_EQ(FnHandler::sFreed, 1);
}

TEST_F(EventTest, TeardownFreesTheHandlers)
{
    mEvents->Subscribe(nullptr, "PingEvent", Log("x"));
    mEvents->Subscribe(nullptr, "PongEvent", Log("y"));
    // Called ahead of TearDown so that the count can be checked; mEvents must not be used after
    // this.
    DeleteAllSingletons();
    EXPECT_EQ(FnHandler::sFreed, 2);
}

} // namespace
