#include "GameApplication.h"

GameApplication::GameApplication() = default;
