#pragma once
// A shim over the GL entry points that draw, wait for the drawing and read pixels back: while a log
// lives, each such call is noted in order and then handed to the driver, as the end-to-end test's
// probe notes the SDL calls of the program. The engine calls GL through libepoxy's dispatch
// pointers, which epoxy fills from the driver's own library, so a preloaded library would not see
// the calls: the log takes the pointers' place and puts them back when it ends. One log at a
// time, on the main thread, with the device's context current.
#include <string>
#include <vector>

namespace rendertest {

class GLCallLog {
public:
    enum class Call {
        Draw,  // glClear, glDrawArrays, glDrawElementsBaseVertex, glBlitFramebuffer
        Wait,  // glFinish, glClientWaitSync
        Read,  // glReadPixels
    };

    GLCallLog();
    ~GLCallLog();
    GLCallLog(const GLCallLog&) = delete;
    GLCallLog& operator=(const GLCallLog&) = delete;

    // False when the driver did not give every entry point (nothing is then logged).
    bool installed() const { return mInstalled; }
    const std::vector<Call>& calls() const { return mCalls; }
    int count(Call call) const;
    // The reads made while drawing queued before them had not been waited for.
    int unwaitedReads() const;
    // The calls in order, runs of one kind counted: "Dx52 W R Dx3 R!" (D draw, W wait, R read; R!
    // a read while drawing queued before it had not been waited for).
    std::string order() const;

private:
    std::vector<std::string> marks() const;

    bool mInstalled = false;
    std::vector<Call> mCalls;
};

}  // namespace rendertest
