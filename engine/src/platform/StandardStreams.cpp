// Every program of the build starts with its standard input, output and error open. One it was
// started without (a shell's `>&-`) would be taken by the first file the program opens: a picture
// it writes, its connection to the X server, which would then receive what the program prints (or
// be read as its input). Each such descriptor is opened on /dev/null here, before any static
// initializer of the program runs and before anything else opens a file. Nothing calls this file:
// every program is linked with it (the top CMakeLists.txt names the function to the linker).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

extern "C" __attribute__((constructor(101))) void tk_open_closed_standard_streams() {
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free descriptor: this one, the lower ones being open.
        const int opened = ::open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened > stream) {
            ::dup2(opened, stream);
            ::close(opened);
        }
    }
}
