#include "ObjectFactory.h"

namespace TK {

ObjectFactory::ObjectFactory() = default;
ObjectFactory::~ObjectFactory() = default;

}  // namespace TK
