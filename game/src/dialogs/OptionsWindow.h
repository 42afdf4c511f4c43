#pragma once
// The options window (full screen, game cursor, volumes, reset), one for the whole game.
//
// Stand-in: the window does not exist yet; the application creates and deletes the singleton.
#include "Singleton.h"

class OptionsWindow : public TK::Singleton<OptionsWindow> {};
