#pragma once
// The social icon drawn over every screen.
//
// Stand-in: the icon has no scene yet; the application updates and draws it each frame.
class FFIcon {
public:
    virtual ~FFIcon() = default;
    virtual void update(float /*dt*/) {}
    virtual void render() {}
};
