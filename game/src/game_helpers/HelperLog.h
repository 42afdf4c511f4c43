#pragma once
// Log lines of the game helpers: works with or without the log system (tests, tools).

// Writes "ERROR: " and the formatted text.
void helperError(const char* format, ...) __attribute__((format(printf, 1, 2)));
