// Code events: order, and changes made while an event is being raised.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Event.h"

using engine::Event;
using engine::EventId;

TEST(EventTest, SubscribersAreCalledInSubscriptionOrderWithTheArgument) {
    Event<int> e;
    std::vector<std::string> calls;
    e.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    // The id returned by Add is the handle for removing this one subscriber; the others keep their
    // order.
    EventId b = e.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.Add([&](int v) { calls.push_back("c" + std::to_string(v)); });
    e.Remove(b);
    e.Raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "c7"}));
}

TEST(EventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    Event<> e;
    std::vector<std::string> calls;
    // Declared ahead of the first lambda, which captures it by reference and so sees the id
    // assigned after its own subscription.
    EventId second = 0;
    e.Add([&] {
        calls.push_back("first");
        e.Remove(second);                                  // still called this time
        e.Add([&] { calls.push_back("added"); });          // not called this time
    });
    second = e.Add([&] { calls.push_back("second"); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    e.Raise();
    // The first subscriber runs again here: removing the id a second time does no harm, and the
    // further "added" it subscribes waits for a third raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(EventTest, ASubscriberMayRemoveItselfAndRaiseAgainInside) {
    Event<> e;
    int outer = 0;
    EventId self = 0;
    // The lambda needs its own id, which exists only once Add has returned, hence the capture by
    // reference.
    self = e.Add([&] {
        ++outer;
        e.Remove(self);
        e.Raise();  // the nested raise already sees the removal
    });
    e.Raise();
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(e.count(), 0u);
}
