/*
 * Defines the manager's constructor and destructor, both with default behaviour.
 */
#include "ResourceGroupManager.h"

namespace TK {

ResourceGroupManager::ResourceGroupManager() = default;
ResourceGroupManager::~ResourceGroupManager() = default;

}  // namespace TK
