#pragma once
#include "Singleton.h"

namespace TK {

class ObjectFactory : public Singleton<ObjectFactory> {
public:
    ObjectFactory();
    ~ObjectFactory() override;

};

}  // namespace TK
