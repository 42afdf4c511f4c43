#pragma once

namespace TK {

class FastSprite {
public:
    virtual ~FastSprite() = default;
};

}  // namespace TK
