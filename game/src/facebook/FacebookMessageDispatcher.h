#pragma once
// Delivers the social layer's messages to their listeners.
//
// Stand-in: no message exists yet; the application deletes the dispatcher when it exists.
#include "Singleton.h"

class FacebookMessageDispatcher : public TK::Singleton<FacebookMessageDispatcher> {};
