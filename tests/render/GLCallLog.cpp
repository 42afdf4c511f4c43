/*
 * Records the order of the GL calls that draw, wait and read by putting hooks in place of epoxy's
 * dispatch pointers while a log is installed. Each hook notes its kind of call in the installed
 * log's list, reached through one shared pointer, then passes the arguments on to the driver. The
 * destructor puts the earlier pointers back. The queries work from the recorded list alone,
 * marking the reads that follow a draw with no wait between them.
 */
#include "GLCallLog.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

namespace rendertest {

namespace {

// Points into the installed log's own list and is null while no log is installed; it also tells a
// second log that one is in force.
std::vector<GLCallLog::Call>* sCalls = nullptr;

// The driver's entry points, and epoxy's dispatch pointers as they were before the log.
struct EntryPoints {
    decltype(epoxy_glClear) clear = nullptr;
    decltype(epoxy_glDrawArrays) drawArrays = nullptr;
    decltype(epoxy_glDrawElementsBaseVertex) drawElements = nullptr;
    decltype(epoxy_glBlitFramebuffer) blit = nullptr;
    decltype(epoxy_glFinish) finish = nullptr;
    decltype(epoxy_glClientWaitSync) clientWait = nullptr;
    decltype(epoxy_glReadPixels) readPixels = nullptr;
};
// The hooks call sDriver, not sSaved: an epoxy pointer not yet used leads to a resolver that
// overwrites the pointer on its first call, which would drop the hook.
EntryPoints sDriver, sSaved;

void note(GLCallLog::Call call) {
    if (sCalls)
        sCalls->push_back(call);
}

// A clear counts as a draw because it too writes the target; so does a blit.
void EPOXY_CALLSPEC clearHook(GLbitfield mask) {
    note(GLCallLog::Call::Draw);
    sDriver.clear(mask);
}
void EPOXY_CALLSPEC drawArraysHook(GLenum mode, GLint first, GLsizei count) {
    note(GLCallLog::Call::Draw);
    sDriver.drawArrays(mode, first, count);
}
void EPOXY_CALLSPEC drawElementsHook(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint base) {
    note(GLCallLog::Call::Draw);
    sDriver.drawElements(mode, count, type, indices, base);
}
void EPOXY_CALLSPEC blitHook(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1,
                             GLbitfield mask, GLenum filter) {
    note(GLCallLog::Call::Draw);
    sDriver.blit(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
}
void EPOXY_CALLSPEC finishHook() {
    note(GLCallLog::Call::Wait);
    sDriver.finish();
}
GLenum EPOXY_CALLSPEC clientWaitHook(GLsync sync, GLbitfield flags, GLuint64 timeout) {
    note(GLCallLog::Call::Wait);
    return sDriver.clientWait(sync, flags, timeout);
}
void EPOXY_CALLSPEC readPixelsHook(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                                   void* pixels) {
    note(GLCallLog::Call::Read);
    sDriver.readPixels(x, y, width, height, format, type, pixels);
}

// One flag serves a row of lookups: once an entry is missing, found stays false whatever the later
// ones give.
template <class Function>
void lookUp(Function& entry, const char* name, bool& found) {
    entry = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
    found = found && entry;
}

}  // namespace

GLCallLog::GLCallLog() {
    if (sCalls)
        return;  // one log at a time
    bool found = true;
    lookUp(sDriver.clear, "glClear", found);
    lookUp(sDriver.drawArrays, "glDrawArrays", found);
    lookUp(sDriver.drawElements, "glDrawElementsBaseVertex", found);
    lookUp(sDriver.blit, "glBlitFramebuffer", found);
    lookUp(sDriver.finish, "glFinish", found);
    lookUp(sDriver.clientWait, "glClientWaitSync", found);
    lookUp(sDriver.readPixels, "glReadPixels", found);
    // Nothing has been replaced yet, so a failed lookup leaves epoxy's pointers as they were.
    if (!found)
        return;
    // Must come before the hooks go in, or the destructor would restore the hooks themselves. The
    // values follow the field order of EntryPoints.
    sSaved = {epoxy_glClear,  epoxy_glDrawArrays,     epoxy_glDrawElementsBaseVertex, epoxy_glBlitFramebuffer,
              epoxy_glFinish, epoxy_glClientWaitSync, epoxy_glReadPixels};
    epoxy_glClear = clearHook;
    epoxy_glDrawArrays = drawArraysHook;
    epoxy_glDrawElementsBaseVertex = drawElementsHook;
    epoxy_glBlitFramebuffer = blitHook;
    epoxy_glFinish = finishHook;
    epoxy_glClientWaitSync = clientWaitHook;
    epoxy_glReadPixels = readPixelsHook;
    sCalls = &mCalls;
    mInstalled = true;
}

GLCallLog::~GLCallLog() {
    // A log that was not installed must leave the pointers alone, as another log's hooks may be in
    // force.
    if (!mInstalled)
        return;
    epoxy_glClear = sSaved.clear;
    epoxy_glDrawArrays = sSaved.drawArrays;
    epoxy_glDrawElementsBaseVertex = sSaved.drawElements;
    epoxy_glBlitFramebuffer = sSaved.blit;
    epoxy_glFinish = sSaved.finish;
    epoxy_glClientWaitSync = sSaved.clientWait;
    epoxy_glReadPixels = sSaved.readPixels;
    sCalls = nullptr;
}

int GLCallLog::count(Call call) const { return int(std::count(mCalls.begin(), mCalls.end(), call)); }

// Draw, Wait, Read, Draw, Read gives D W R D R!. A read does not clear the flag, so a second read
// after it is marked R! too.
std::vector<std::string> GLCallLog::marks() const {
    std::vector<std::string> marks;
    bool drawing = false;
    for (const Call call : mCalls) {
        if (call == Call::Draw)
            drawing = true;
        else if (call == Call::Wait)
            drawing = false;
        marks.push_back(call == Call::Draw ? "D" : call == Call::Wait ? "W" : drawing ? "R!" : "R");
    }
    return marks;
}

int GLCallLog::unwaitedReads() const {
    const std::vector<std::string> all = marks();
    return int(std::count(all.begin(), all.end(), "R!"));
}

// Folds runs of equal marks: D D D W R becomes "Dx3 W R". An empty log gives an empty text.
std::string GLCallLog::order() const {
    std::string text;
    const std::vector<std::string> all = marks();
    for (size_t i = 0; i < all.size();) {
        size_t run = 1;
        while (i + run < all.size() && all[i + run] == all[i])
            ++run;
        text += (text.empty() ? "" : " ") + all[i] + (run > 1 ? "x" + std::to_string(run) : "");
        i += run;
    }
    return text;
}

}  // namespace rendertest
