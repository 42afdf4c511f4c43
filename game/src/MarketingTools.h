#pragma once
// A stand-in: no analytics service exists here, so the hook keeps its interface and drops events.
// The hook through which the game reports what the player does (screens opened, levels started
// and won, shop pages visited) to an analytics service. There is none on this platform: every
// event is accepted and dropped, nothing is recorded or sent, and the hook never asks the game for
// anything. Senders still build their events, numbered as below, so that a real service could
// stand behind the hook:
//
//   0 application started                 8, 9  shop page filled, hidden ("mt": the page)
//   1 a menu or the options opened        10    fail effect played with no hearts left
//   2 level map built                     11, 12 help opened, hidden
//   3 level loaded                        13, 14 authors opened, hidden
//   4 level won ("id", "stars")           15, 16 booster shop filled, hidden
//   5 level effect played                 named "OnStartApp": end of the application's creation
//   6 in-game menu result                 7 level begun ("id")
#include <map>
#include <string>

#include "Singleton.h"

class MarketingTools : public TK::Singleton<MarketingTools> {
public:
    using Parameters = std::map<std::string, std::string>;

    MarketingTools() = default;
    ~MarketingTools() override = default;

    void sendEvent(int number, const Parameters& parameters) {
        (void)number;
        (void)parameters;
    }
    void sendNamedEvent(const std::string& name) { (void)name; }
    // Called every frame by the application.
    void update(float dt) { (void)dt; }
    bool hasPendingAction() const { return false; }
};
