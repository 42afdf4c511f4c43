/*
 * Catches fatal signals and uncaught exceptions, writes a crash report and then ends the process
 * with a signal. Both ways in, the signal handler and reportFatal(), first claim the single
 * reporter slot, fill a CrashInfo and pass it to unhandledExceptionFilter(), which writes the dump
 * file and a shorter report to standard error. The report text is built in fixed buffers and sent
 * with plain write calls, because the heap may be broken or locked at that point. install() sets
 * up the process once, while prepareThread() has to run on each thread that needs its own
 * alternate stack and known stack bounds.
 */
#include "platform/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <exception>

#include "platform/MessageBox.h"

namespace TK {
namespace CrashHandler {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT};
// The handler and the whole report run on this stack, so it must hold their locals: the frame
// array, several 1 KB line buffers and the 4 KB read chunk of forEachModule().
constexpr size_t kAltStackSize = 128 * 1024;
constexpr size_t kMaxStackDumpBytes = 64 * 1024;
constexpr int kMaxFrames = 64;

std::atomic<bool> gInstalled{false};
// Thread id of the one thread that reports; 0 means none yet. It is never set back, since the
// process ends after a report.
std::atomic<long> gReportingThread{0};
// Filled ahead of the report and compared with the paths in the memory map to find the program's
// own module; empty when the link could not be read.
char gExePath[1024];

// Lowest and highest address of this thread's stack; both stay 0 until prepareThread() has run on
// the thread.
thread_local uintptr_t tStackBottom = 0;
thread_local uintptr_t tStackTop = 0;
// Set only when prepareThread() mapped the memory itself, so releaseThread() never frees a stack
// that someone else set up.
thread_local void* tAltStack = nullptr;

struct CrashInfo {
    uint32_t code = 0;
    // The instruction address on x86-64, unlike faultAddress, which holds the address delivered
    // with the signal.
    uintptr_t address = 0;
    uintptr_t flags = 0;
    int signal = 0;
    int signalCode = 0;
    uintptr_t faultAddress = 0;
    // Borrowed from the signal frame or from a local of reportFatal(), so it is valid only while
    // the report runs.
    const ucontext_t* context = nullptr;
    bool fromSignal = false;
    // The signal that ends the process once the report is written.
    int endSignal = 0;
};

// ---- signal-safe text building ----------------------------------------------------------------

class Line {
public:
    Line& text(const char* s) {
        // Text that does not fit is cut off without an error.
        while (*s && mLength < sizeof mBuffer - 1)
            mBuffer[mLength++] = *s++;
        return *this;
    }
    Line& hex(uint64_t value, int digits, bool upper) {
        const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        char out[16];
        int count = 0;
        // Digits come out lowest first and are written back in reverse. The width is a minimum,
        // not a limit: 0x1F with 4 digits gives 001F, while 0x12345 keeps all five.
        do {
            out[count++] = alphabet[value & 0xF];
            value >>= 4;
        } while (value && count < 16);
        while (count < digits && count < 16)
            out[count++] = '0';
        while (count > 0 && mLength < sizeof mBuffer - 1)
            mBuffer[mLength++] = out[--count];
        return *this;
    }
    // A pointer as the report texts print it: upper-case hex, full pointer width, no prefix.
    Line& pointer(uintptr_t value) { return hex(value, static_cast<int>(sizeof(void*) * 2), true); }
    Line& dec(uint64_t value) {
        char out[24];
        int count = 0;
        // The do loop makes 0 print as one digit; the 20 digits of the largest 64-bit value fit in
        // the buffer.
        do {
            out[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value);
        while (count > 0 && mLength < sizeof mBuffer - 1)
            mBuffer[mLength++] = out[--count];
        return *this;
    }
    Line& sdec(int64_t value) {
        if (value < 0) {
            text("-");
            // Adding 1 before the negation avoids overflow for the smallest value: -5 becomes 4,
            // then 5.
            return dec(static_cast<uint64_t>(-(value + 1)) + 1);
        }
        return dec(static_cast<uint64_t>(value));
    }
    const char* data() const { return mBuffer; }
    size_t length() const { return mLength; }
    void clear() { mLength = 0; }

private:
    // Holds no terminating zero, so data() must be used together with length(), which stays at or
    // below 1023.
    char mBuffer[1024];
    size_t mLength = 0;
};

// Destination of report lines: up to two descriptors; remembers the first failed write.
struct Sink {
    // -1 marks an unused slot.
    int fds[2] = {-1, -1};
    int writeError = 0;

    void raw(const char* data, size_t length) {
        for (int fd : fds) {
            if (fd < 0)
                continue;
            size_t done = 0;
            // write may take only part of the data, so the loop goes on from where it stopped; a
            // call interrupted by a signal is repeated.
            while (done < length) {
                ssize_t n = ::write(fd, data + done, length - done);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    if (!writeError)
                        writeError = n < 0 ? errno : EIO;
                    // Gives up on this descriptor only; the other one still gets the data.
                    break;
                }
                done += static_cast<size_t>(n);
            }
        }
    }
    void line(const Line& l) {
        raw(l.data(), l.length());
        raw("\n", 1);
    }
    void line(const char* s) {
        raw(s, std::strlen(s));
        raw("\n", 1);
    }
};

void writeTo(int fd, const char* s) {
    Sink sink;
    sink.fds[0] = fd;
    sink.raw(s, std::strlen(s));
}

long currentThreadId() { return static_cast<long>(syscall(SYS_gettid)); }

// ---- loaded modules from /proc/self/maps --------------------------------------------------------

struct Module {
    char path[512];
    uintptr_t start;
    uintptr_t end;
};

// Moves p past the digits and stops at the first other character: from "7f00-7f10" it returns
// 0x7f00 and leaves p on the dash.
uintptr_t parseHex(const char*& p) {
    uintptr_t value = 0;
    for (;;) {
        char c = *p;
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = value * 16 + static_cast<uintptr_t>(digit);
        ++p;
    }
    return value;
}

void skipField(const char*& p) {
    while (*p && *p != ' ')
        ++p;
    while (*p == ' ')
        ++p;
}

// Calls visit(module, context) for every file mapped into the process, in address order, one call
// per file (its first to its last mapping). Returns false when the list cannot be read.
template <class Visitor>
bool forEachModule(Visitor&& visit) {
    int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Fixed buffers on the stack, since a crash inside the allocator would make heap use hang or
    // fail here. A map line may span two chunks, so it is gathered in lineBuffer.
    char chunk[4096];
    char lineBuffer[1024];
    size_t lineLength = 0;
    bool lineTooLong = false;
    Module current{};
    bool haveCurrent = false;

    // For "1000-2000 r--p 00000000 08:01 42 /bin/x" it reads both addresses, skips four fields and
    // is left with the path.
    auto handleLine = [&](char* text) {
        const char* p = text;
        uintptr_t start = parseHex(p);
        if (*p != '-')
            return;
        ++p;
        uintptr_t end = parseHex(p);
        while (*p == ' ')
            ++p;
        for (int field = 0; field < 4; ++field)  // permissions, offset, device, inode
            skipField(p);
        if (*p != '/')
            return;  // anonymous memory, heap, stack, vdso
        // Neighbouring mappings of one file grow into one range: 1000-2000 and 2000-5000 become
        // 1000-5000. The module is therefore visited only when another file follows or the list
        // ends.
        if (haveCurrent && std::strcmp(current.path, p) == 0) {
            if (end > current.end)
                current.end = end;
            return;
        }
        if (haveCurrent)
            visit(current);
        std::strncpy(current.path, p, sizeof current.path - 1);
        current.path[sizeof current.path - 1] = 0;
        current.start = start;
        current.end = end;
        haveCurrent = true;
    };

    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i) {
            char c = chunk[i];
            if (c == '\n') {
                lineBuffer[lineLength] = 0;
                // A line that did not fit is dropped whole, so a cut path is never taken for a
                // real one.
                if (!lineTooLong)
                    handleLine(lineBuffer);
                lineLength = 0;
                lineTooLong = false;
            } else if (lineLength < sizeof lineBuffer - 1) {
                lineBuffer[lineLength++] = c;
            } else {
                lineTooLong = true;
            }
        }
    }
    ::close(fd);
    // The last module has no follower to trigger its visit.
    if (haveCurrent)
        visit(current);
    return true;
}

// The program's own range; false when it cannot be found.
bool getMainModuleRange(uintptr_t* start, uintptr_t* end) {
    bool found = false;
    uintptr_t foundStart = 0, foundEnd = 0;
    forEachModule([&](const Module& module) {
        // The first match is kept, and an empty gExePath matches nothing. The walk still runs to
        // its end, as a visitor has no way to stop it.
        if (!found && gExePath[0] && std::strcmp(module.path, gExePath) == 0) {
            found = true;
            foundStart = module.start;
            foundEnd = module.end;
        }
    });
    if (!found)
        return false;
    if (start)
        *start = foundStart;
    if (end)
        *end = foundEnd;
    return true;
}

// ---- report sections ----------------------------------------------------------------------------

void formatMessage(Line& line, const CrashInfo& info) {
    // The code is printed at pointer width too, so on a 64-bit build it has 16 digits with leading
    // zeros.
    line.text("Unhandled exception at 0x").pointer(info.address).text(". Exception code 0x").pointer(info.code);
}

void dumpExceptionRecord(Sink& sink, const CrashInfo& info) {
    uintptr_t mainStart = 0;
    getMainModuleRange(&mainStart, nullptr);
    Line line;
    line.text("ExceptionAddress:              0x").pointer(info.address);
    sink.line(line);
    line.clear();
    line.text("ExceptionCode:                 ").pointer(info.code);
    sink.line(line);
    line.clear();
    line.text("ExceptionFlags:                ").pointer(info.flags);
    sink.line(line);
    line.clear();
    // The address as if the program were loaded at 0x400000, which makes runs with different load
    // addresses comparable: start 0x555000000000 and address 0x555000001234 give 0x401234.
    line.text("ExceptionAddress (0x00400000): 0x").pointer(info.address - mainStart + 0x400000);
    sink.line(line);
    // Zero for reports raised by reportFatal(), which have no signal details to show.
    if (info.signal) {
        line.clear();
        line.text("Signal:                        ").sdec(info.signal).text(" (code ").sdec(info.signalCode)
            .text(") fault address 0x").pointer(info.faultAddress);
        sink.line(line);
    }
}

void dumpRegisters(Sink& sink, const CrashInfo& info) {
    // The values stay 0 when there is no context or the processor is not x86-64, so the report
    // keeps its layout.
    uint64_t di = 0, si = 0, bx = 0, dx = 0, cx = 0, ax = 0, bp = 0, ip = 0, sp = 0;
#if defined(__x86_64__)
    if (info.context) {
        const greg_t* r = info.context->uc_mcontext.gregs;
        di = r[REG_RDI];
        si = r[REG_RSI];
        bx = r[REG_RBX];
        dx = r[REG_RDX];
        cx = r[REG_RCX];
        ax = r[REG_RAX];
        bp = r[REG_RBP];
        ip = r[REG_RIP];
        sp = r[REG_RSP];
    }
#endif
    sink.line("");
    sink.line("Registers:");
    Line line;
    // The first three rows show the low 32 bits of each register, the next three the full 64.
    line.text("EDI: ").hex(di & 0xFFFFFFFFu, 8, true).text(" ESI: ").hex(si & 0xFFFFFFFFu, 8, true)
        .text(" EBX: ").hex(bx & 0xFFFFFFFFu, 8, true);
    sink.line(line);
    line.clear();
    line.text("EDX: ").hex(dx & 0xFFFFFFFFu, 8, true).text(" ECX: ").hex(cx & 0xFFFFFFFFu, 8, true)
        .text(" EAX: ").hex(ax & 0xFFFFFFFFu, 8, true);
    sink.line(line);
    line.clear();
    line.text("EBP: ").hex(bp & 0xFFFFFFFFu, 8, true).text(" EIP: ").hex(ip & 0xFFFFFFFFu, 8, true)
        .text(" ESP: ").hex(sp & 0xFFFFFFFFu, 8, true);
    sink.line(line);
    line.clear();
    line.text("RDI: ").hex(di, 16, true).text(" RSI: ").hex(si, 16, true).text(" RBX: ").hex(bx, 16, true);
    sink.line(line);
    line.clear();
    line.text("RDX: ").hex(dx, 16, true).text(" RCX: ").hex(cx, 16, true).text(" RAX: ").hex(ax, 16, true);
    sink.line(line);
    line.clear();
    line.text("RBP: ").hex(bp, 16, true).text(" RIP: ").hex(ip, 16, true).text(" RSP: ").hex(sp, 16, true);
    sink.line(line);
}

// backtrace_symbols_fd writes straight to the descriptor and, unlike backtrace_symbols, allocates
// no memory.
void dumpBacktrace(Sink& sink, void* const* frames, int count) {
    sink.line("");
    sink.line("Backtrace:");
    for (int fd : sink.fds)
        if (fd >= 0 && count > 0)
            backtrace_symbols_fd(frames, count, fd);
}

// Reads the raw words of the faulting stack, which crosses the red zones that the address
// sanitizer puts around locals: exempt from its checks.
__attribute__((no_sanitize("address"))) void dumpStack(Sink& sink, const CrashInfo& info) {
    uintptr_t sp = 0;
#if defined(__x86_64__)
    if (info.context)
        sp = static_cast<uintptr_t>(info.context->uc_mcontext.gregs[REG_RSP]);
#endif
    // The handler runs on the thread that crashed, so these thread-local bounds belong to the
    // stack being dumped.
    uintptr_t top = tStackTop;
    uintptr_t bottom = tStackBottom;
    sink.line("");
    Line line;
    line.text("Stack (top: 0x").pointer(top).text(" bottom: 0x").pointer(bottom).text(" size: 0x")
        .hex(static_cast<uint32_t>(top - bottom), 8, true).text("):");
    sink.line(line);
    // Without known bounds, or with a stack pointer outside them, reading could fault again, and a
    // fault inside the report ends the process before the rest is written.
    if (top == 0 || sp > top || sp < bottom) {
        sink.line("ERROR: Failed to dump stack");
        return;
    }
    uintptr_t end = top;
    // The stack grows downwards, so the dump starts at the stack pointer and keeps the most recent
    // 64 KB.
    if (end - sp > kMaxStackDumpBytes)
        end = sp + kMaxStackDumpBytes;
    const uint32_t* word = reinterpret_cast<const uint32_t*>(sp & ~uintptr_t(3));
    const uint32_t* last = reinterpret_cast<const uint32_t*>(end & ~uintptr_t(3));
    // Seven 4-byte words per row: a full 64 KB is 16384 words, which gives 2340 rows and 4 words
    // for the shorter row below.
    while (last - word >= 7) {
        line.clear();
        line.text("0x").pointer(reinterpret_cast<uintptr_t>(word)).text(":");
        for (int i = 0; i < 7; ++i)
            line.text(" 0x").hex(word[i], 8, false);
        sink.line(line);
        word += 7;
    }
    if (word < last) {
        line.clear();
        line.text("0x").pointer(reinterpret_cast<uintptr_t>(word)).text(": ");
        for (; word < last; ++word)
            line.text("0x").hex(*word, 1, false).text(" ");
        sink.line(line);
    }
}

void dumpModules(Sink& sink) {
    sink.line("");
    sink.line("Modules: ");
    forEachModule([&](const Module& module) {
        Line line;
        line.text(module.path).text(" Handle (0x").pointer(module.start).text(") Address (0x").pointer(module.start)
            .text("-0x").pointer(module.end).text(")");
        sink.line(line);
    });
}

void writeCrashReport(Sink& sink, const CrashInfo& info, void* const* frames, int frameCount, bool full) {
    sink.line("");
    sink.line("***************************************");
    sink.line("* ERROR: Unhandled exception occured! *");
    sink.line("***************************************");
    sink.line("");
    dumpExceptionRecord(sink, info);
    dumpRegisters(sink, info);
    dumpBacktrace(sink, frames, frameCount);
    if (full) {
        dumpStack(sink, info);
        dumpModules(sink);
    }
}

void unhandledExceptionFilter(const CrashInfo& info) {
    void* frames[kMaxFrames];
    // Taken once, so the dump file and standard error show the same frames.
    int frameCount = backtrace(frames, kMaxFrames);

    Line message;
    formatMessage(message, info);

    // 1-2. The dump file: the message and the full report.
    // Only into a new file of its own: an earlier file at the name is removed first (its bytes stay
    // where another name links to them), and the name is then made anew. A link, a pipe or a
    // folder at the name stays as it is (never followed, never waited on), and the report still
    // goes to standard output.
    struct stat standing;
    if (::lstat("TK.dmp", &standing) == 0 && S_ISREG(standing.st_mode))
        ::unlink("TK.dmp");
    // The dump holds raw stack memory, so mode 0600 lets only the owner read it.
    int fd = ::open("TK.dmp", O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        Sink dump;
        dump.fds[0] = fd;
        dump.line(message);
        writeCrashReport(dump, info, frames, frameCount, true);
        int error = dump.writeError;
        ::close(fd);
        if (error == 0) {
            writeTo(1, "TK dump created.\n");
        } else {
            Line failed;
            failed.text("TK MiniDumpWriteDump failed. Error: ").dec(static_cast<uint32_t>(error)).text(" \n");
            Sink out;
            out.fds[0] = 1;
            out.raw(failed.data(), failed.length());
        }
    } else {
        Line failed;
        // errno still belongs to the failed open, as no system call comes between; a write placed
        // before this could change it.
        failed.text("CreateFile failed. Error: ").dec(static_cast<uint32_t>(errno)).text(" \n");
        Sink out;
        out.fds[0] = 1;
        out.raw(failed.data(), failed.length());
    }

    // 3. The message: a box where one can be shown safely, standard error always.
    if (info.fromSignal) {
        Sink err;
        err.fds[0] = 2;
        err.line("Dump");
        err.line(message);
    } else {
        // A Line is larger than its 1024-byte buffer and the message is at most 1023 bytes, so the
        // terminating zero fits.
        char text[sizeof(Line)];
        std::memcpy(text, message.data(), message.length());
        text[message.length()] = 0;
        showMessageBoxEndingWithSignal("Dump", text, info.endSignal);
    }

    // 4. The report on standard error (the raw stack and the module list stay in the dump).
    Sink err;
    err.fds[0] = 2;
    writeCrashReport(err, info, frames, frameCount, false);
}

// Lets only one thread write the report; a fault inside the report ends the process at once.
bool enterReport(int endSignal) {
    long self = currentThreadId();
    long expected = 0;
    // On failure the exchange stores the current owner in expected, which tells a nested fault of
    // this thread from a second crashing thread.
    if (gReportingThread.compare_exchange_strong(expected, self))
        return true;
    // Uses the shell's convention for death by a signal: SIGSEGV, 11 on Linux, gives 139.
    if (expected == self)
        _exit(128 + endSignal);
    for (;;)
        pause();  // the reporting thread ends the process
}

void signalHandler(int signal, siginfo_t* info, void* context) {
    // Must come first: a second crashing thread stops here and cannot mix its output into the
    // report.
    enterReport(signal);
    CrashInfo crash;
    crash.signal = signal;
    crash.signalCode = info ? info->si_code : 0;
    crash.code = exceptionCodeForSignal(signal, crash.signalCode);
    crash.faultAddress = info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;
    crash.context = static_cast<const ucontext_t*>(context);
    crash.fromSignal = true;
    crash.endSignal = signal;
#if defined(__x86_64__)
    // For a read through a null pointer this is the instruction that did the read, while
    // faultAddress is 0.
    crash.address = crash.context ? static_cast<uintptr_t>(crash.context->uc_mcontext.gregs[REG_RIP])
                                  : crash.faultAddress;
#else
    crash.address = crash.faultAddress;
#endif
    unhandledExceptionFilter(crash);
    endWithSignal(signal);
}

void terminateHandler() {
    // terminate can also be called with no exception in flight; then only the report is written.
    // Rethrowing is the way to reach the type and message of the current exception.
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ERROR: Uncaught exception: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "ERROR: Uncaught exception\n");
        }
    }
    reportFatal(kCppException, SIGABRT);
}

}  // namespace

// The second argument matters only for SIGFPE, which Linux also raises for integer division by
// zero. Floating-point causes without a case of their own share kFloatInvalid.
uint32_t exceptionCodeForSignal(int signal, int code) {
    switch (signal) {
    case SIGSEGV:
    case SIGBUS:
        return kAccessViolation;
    case SIGILL:
        return kIllegalInstruction;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV: return kIntegerDivideByZero;
        case FPE_INTOVF: return kIntegerOverflow;
        case FPE_FLTDIV: return kFloatDivideByZero;
        default: return kFloatInvalid;
        }
    case SIGTRAP:
        return kBreakpoint;
    case SIGABRT:
        return kAbort;
    default:
        return kAccessViolation;
    }
}

// Bounds and alternate stack belong to the calling thread. A failure is not reported: the bounds
// stay 0 or the thread goes on without an alternate stack. Repeated calls refresh the bounds and
// keep the stack.
void prepareThread() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        void* address = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attributes, &address, &size) == 0) {
            // pthread_attr_getstack returns the lowest address, so the top is that plus the size.
            tStackBottom = reinterpret_cast<uintptr_t>(address);
            tStackTop = tStackBottom + size;
        }
        pthread_attr_destroy(&attributes);
    }
    if (tAltStack)
        return;
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
        return;  // the thread already has one
    // After a stack overflow the normal stack has no room for a handler, so the signal needs
    // memory of its own.
    void* memory = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t alternate{};
    alternate.ss_sp = memory;
    alternate.ss_size = kAltStackSize;
    alternate.ss_flags = 0;
    if (sigaltstack(&alternate, nullptr) != 0) {
        munmap(memory, kAltStackSize);
        return;
    }
    tAltStack = memory;
}

// Has to run on the thread that called prepareThread(), before it ends; otherwise its mapping
// stays behind. Does nothing when the thread's alternate stack came from elsewhere.
void releaseThread() {
    if (!tAltStack)
        return;
    stack_t disable{};
    disable.ss_flags = SS_DISABLE;
    // Disabled before the unmapping, or a signal in between would be delivered on memory that is
    // gone.
    sigaltstack(&disable, nullptr);
    munmap(tAltStack, kAltStackSize);
    tAltStack = nullptr;
}

void install() {
    // The exchange lets just one caller through, even when several threads call at once.
    if (gInstalled.exchange(true))
        return;
    // Load the unwinder now rather than inside a signal handler.
    void* frames[4];
    backtrace(frames, 4);
    // readlink adds no terminating zero, so one byte is kept free for it; a failure returns -1 and
    // leaves the path empty.
    ssize_t length = readlink("/proc/self/exe", gExePath, sizeof gExePath - 1);
    gExePath[length > 0 ? length : 0] = 0;

    // Done before the handlers are set, so that the calling thread already has its alternate stack
    // when SA_ONSTACK first matters.
    prepareThread();
    struct sigaction action {};
    action.sa_sigaction = &signalHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // With an empty mask a different fatal signal can still arrive during the report; it reaches
    // enterReport(), which ends the process.
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
    std::set_terminate(&terminateHandler);
}

bool isInstalled() { return gInstalled.load(); }

// Does not return. Dying by the signal itself lets the parent process see the true cause, which a
// plain exit code would hide.
void endWithSignal(int signal) {
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    // The default action must be back before the raise, or signalHandler() would run again and
    // take this for a fault inside the report.
    sigaction(signal, &defaults, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    // A signal is blocked while its own handler runs, so without this the raise would stay
    // pending.
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    // Reached only if the signal did not end the process.
    _exit(128 + signal);
}

void reportFatal(uint32_t code, int endSignal) {
    enterReport(endSignal);
    // Makes the report work without an earlier install().
    if (!gExePath[0]) {
        ssize_t length = readlink("/proc/self/exe", gExePath, sizeof gExePath - 1);
        gExePath[length > 0 ? length : 0] = 0;
    }
    // Gives a thread that never called prepareThread() its stack bounds, which dumpStack() needs.
    if (tStackTop == 0)
        prepareThread();
    ucontext_t context;
    // No signal delivered a context here, so the registers are captured on the spot; the local
    // stays alive because the report is finished before this function ends.
    getcontext(&context);
    CrashInfo crash;
    crash.code = code;
    crash.context = &context;
    crash.fromSignal = false;
    crash.endSignal = endSignal;
#if defined(__x86_64__)
    crash.address = static_cast<uintptr_t>(context.uc_mcontext.gregs[REG_RIP]);
#else
    crash.address = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
#endif
    unhandledExceptionFilter(crash);
    endWithSignal(endSignal);
}

}  // namespace CrashHandler
}  // namespace TK
