#pragma once
// The social-network facade (offline on this platform).
//
// Stand-in: the player, friends and requests do not exist yet; the application creates the
// facade first and deletes it after the profiles.
#include "Singleton.h"

class FacebookIntegration : public TK::Singleton<FacebookIntegration> {};
