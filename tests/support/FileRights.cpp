#include "support/FileRights.h"

#include <linux/capability.h>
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

}  // namespace

OrdinaryFileRights::OrdinaryFileRights() {
    __user_cap_data_struct data[2] = {};
    if (!getCapabilities(data)) {
        mOk = geteuid() != 0;
        return;
    }
    mEffective[0] = data[0].effective;
    mEffective[1] = data[1].effective;
    constexpr uint32_t kFileRights = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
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

}  // namespace testsupport
