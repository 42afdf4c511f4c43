#include "ui/UIFontManager.h"

namespace TK {

UIFontManager::UIFontManager() = default;
UIFontManager::~UIFontManager() = default;

}  // namespace TK
