/*
 * Hands out one shared instance, built on the first call.
 */
#include "TesterHooks.h"

TesterHooks& testerHooks() {
    static TesterHooks hooks;
    return hooks;
}
