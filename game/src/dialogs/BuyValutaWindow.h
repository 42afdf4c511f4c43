#pragma once
// The currency shop, shared by every caller through one singleton.
//
// Stand-in: the shop window does not exist yet; the application creates and deletes the singleton.
// Asking for a page only records it.
#include <cstdint>

#include "Singleton.h"

class BuyValutaWindowSingleton : public TK::Singleton<BuyValutaWindowSingleton> {
public:
    // Shop pages.
    static constexpr int32_t kSilverPage = 1;
    static constexpr int32_t kGoldPage = 2;
    static constexpr int32_t kStarsPage = 3;

    // Fills the page's offers and shows the shop (replace: through the dialog manager's replace).
    void fillOffers(int32_t kind, bool replace) {
        mLastPage = kind;
        mLastReplace = replace;
        ++mRequests;
    }
    int32_t getLastPage() const { return mLastPage; }
    bool getLastReplace() const { return mLastReplace; }
    int32_t getRequestCount() const { return mRequests; }

private:
    int32_t mLastPage = 0;
    bool mLastReplace = false;
    int32_t mRequests = 0;
};
