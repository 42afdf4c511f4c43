#pragma once
#include <string>

namespace TK::platform {

// Where the platform layer's warnings go. The engine's log system sets itself as the sink when it
// is made, and when it is deleted a sink that writes errors and warnings to standard error; lines
// logged before the first sink (up to 32) are handed to it then.
void setLogSink(void (*sink)(const char* line));
void logLine(const std::string& line);

}  // namespace TK::platform
