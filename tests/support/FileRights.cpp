#include "support/FileRights.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Capabilities are set per thread: the raw calls, not a library's process-wide ones.
bool getCapabilities(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool setCapabilities(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

constexpr uint32_t kFileRights = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

}  // namespace

OrdinaryFileRights::OrdinaryFileRights() {
    __user_cap_data_struct data[2] = {};
    if (!getCapabilities(data)) {
        mOk = geteuid() != 0;
        return;
    }
    mEffective[0] = data[0].effective;
    mEffective[1] = data[1].effective;
    if ((data[0].effective & kFileRights) == 0) {
        mOk = true;
        return;
    }
    data[0].effective &= ~kFileRights;
    mLowered = setCapabilities(data);
    mOk = mLowered;
}

OrdinaryFileRights::~OrdinaryFileRights() {
    __user_cap_data_struct data[2] = {};
    if (!mLowered || !getCapabilities(data))
        return;
    data[0].effective = mEffective[0];
    data[1].effective = mEffective[1];
    setCapabilities(data);
}

bool leaveFileRightsForPrograms() {
    // Only raw system calls: this runs in the child of a process that may have other threads.
    __user_cap_data_struct data[2] = {};
    if (!getCapabilities(data))
        return geteuid() != 0;
    // An ordinary user's program gets no capability it does not hold; root's gets its bounding set.
    if (geteuid() != 0 && (data[0].permitted & kFileRights) == 0)
        return true;
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        if (prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0)
            return false;
    data[0].inheritable &= ~kFileRights;
    return setCapabilities(data) && prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) == 0;
}

}  // namespace testsupport
