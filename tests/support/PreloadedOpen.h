/* For the libraries that the tests preload into a program to stand in for its open calls (C). */
#pragma once
#include <fcntl.h>
#include <stdarg.h>
#include <sys/types.h>

/* Declares `mode`, open's mode argument: given only when the flags make a file. */
#define MODE_AFTER(flags)                                      \
    mode_t mode = 0;                                           \
    va_list args;                                              \
    va_start(args, flags);                                     \
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) \
        mode = (mode_t)va_arg(args, int);                      \
    va_end(args)
