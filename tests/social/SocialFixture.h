#pragma once
// The social layer as the game application makes it (the facade, which creates the message
// dispatcher and the picture loader), torn down in the application's order: the facade first,
// then the loader and the dispatcher. A recording listener writes every message it gets to a
// journal as "NAME KIND".
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "facebook/FacebookDataStreamer.h"
#include "facebook/FacebookIntegration.h"
#include "facebook/FacebookMessageDispatcher.h"

namespace socialtest {

using Journal = std::vector<std::string>;

class Recorder : public FacebookMessageListener {
public:
    Recorder(Journal* journal, std::string name, bool registerNow = true)
        : FacebookMessageListener(registerNow), mJournal(journal), mName(std::move(name)) {}
    void onMessage(const FacebookMessage* message) override {
        mJournal->push_back(mName + " " + std::to_string(message->kind));
        if (onReceived)
            onReceived(message);
    }
    std::function<void(const FacebookMessage*)> onReceived;

private:
    Journal* mJournal;
    std::string mName;
};

inline void tearDownSocial() {
    delete FacebookIntegration::instancePointer();
    delete FacebookDataStreamer::instancePointer();
    delete FacebookMessageDispatcher::instancePointer();
}

class SocialTest : public ::testing::Test {
protected:
    void SetUp() override { mFacade = new FacebookIntegration(); }
    void TearDown() override { tearDownSocial(); }

    FacebookMessageDispatcher* dispatcher() { return FacebookMessageDispatcher::getInstance(); }

    FacebookIntegration* mFacade = nullptr;
    Journal mJournal;
};

}  // namespace socialtest
