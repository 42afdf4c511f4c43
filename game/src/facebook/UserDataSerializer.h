#pragma once
// A stand-in: the serializer of the social user data, which has nothing to keep on this platform.
#include "Singleton.h"

class UserDataSerializer : public TK::Singleton<UserDataSerializer> {};
