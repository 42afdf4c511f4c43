#pragma once
// The loader thread of the friends' pictures.
//
// Stand-in: nothing starts the loader yet; the application deletes it when it exists.
#include "Singleton.h"

class FacebookDataStreamer : public TK::Singleton<FacebookDataStreamer> {};
