#include "GameProperties.h"

GameProperties::GameProperties() = default;
GameProperties::~GameProperties() = default;
