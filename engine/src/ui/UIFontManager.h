#pragma once
#include "Singleton.h"

namespace TK {

// Registry of the loaded UI fonts.
class UIFontManager : public Singleton<UIFontManager> {
public:
    UIFontManager();
    ~UIFontManager() override;
};

}  // namespace TK
