#pragma once
// Receiver of the booster panel's offers to sell a booster: the listener that sells boosters (the
// mode, with its buy window) opens its window for the offer and tells the panel how it ended
// through BonusGoldHelper::purchaseEnded.
#include <cstdint>
#include <string>

#include "Vector2.h"

class BoosterPanelListener {
public:
    virtual ~BoosterPanelListener() = default;

    // A booster of the type is offered: at the point (the centre of its button) with the origin
    // marker ("bonus<slot>"), the close button hidden when hideClose (the booster lesson). True
    // when the offer is shown; the panel then holds the level's input until the offer has ended.
    virtual bool onBoosterOffered(int32_t type, const std::string& origin, const TK::Vector2<float>& point,
                                  bool hideClose) = 0;
};
