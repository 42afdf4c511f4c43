/*
 * Passes calls on to two singletons and quietly does nothing while they do not exist.
 */
#include "dialogs/DialogReport.h"

#include "MarketingTools.h"
#include "ProgressSaver.h"

namespace dialogreport {

void send(int number, int32_t mt) {
    MarketingTools* marketing = MarketingTools::instancePointer();
    if (!marketing)
        return;
    MarketingTools::Parameters parameters;
    // Zero is a real value and is sent, as the text "0".
    if (mt >= 0)
        parameters["mt"] = std::to_string(mt);
    marketing->sendEvent(number, parameters);
}

void saveProgress() {
    if (ProgressSaver* saver = ProgressSaver::instancePointer())
        saver->saveProgress();
}

}  // namespace dialogreport
