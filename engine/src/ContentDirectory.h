#pragma once
#include <string>

// The content directory ("./media/"), set first thing by the program entry; the file readers
// prefix it to every path they open.
extern std::string gContentDirectory;
