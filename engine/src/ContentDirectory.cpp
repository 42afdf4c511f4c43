/*
 * Defines the global content directory, which is empty until it is set.
 */
#include "ContentDirectory.h"

std::string gContentDirectory;
