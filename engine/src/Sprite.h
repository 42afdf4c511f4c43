#pragma once

namespace TK {

class Sprite {
public:
    virtual ~Sprite() = default;
};

}  // namespace TK
