#pragma once
// The currency shop, shared by every caller through one singleton.
//
// Stand-in: the shop window does not exist yet; the application creates and deletes the singleton.
#include "Singleton.h"

class BuyValutaWindowSingleton : public TK::Singleton<BuyValutaWindowSingleton> {};
