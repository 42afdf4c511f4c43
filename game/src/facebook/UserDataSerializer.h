#pragma once
// The serializer of the social user data: it has nothing to keep on this platform.
#include "Singleton.h"

class UserDataSerializer : public TK::Singleton<UserDataSerializer> {};
