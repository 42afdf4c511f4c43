/*
 * A poster hands a small record to a dispatcher, which calls the registered listeners through one
 * virtual method; the engine's own dispatcher adds singleton access.
 */
#pragma once
#include <vector>

#include "Singleton.h"

namespace TK {

struct EngineNotification {
    int code;  // 1 device reset, 2 application activated, 3 application deactivated
};

class NotificationListener {
public:
    virtual ~NotificationListener() = default;
    virtual void onNotification(const EngineNotification& record) = 0;
};

class NotificationDispatcher {
public:
    virtual ~NotificationDispatcher() = default;
    void post(const EngineNotification& record);
    void addListener(NotificationListener* listener);
    void removeListener(NotificationListener* listener);

private:
    // Plain pointers that are not deleted here: a listener has to be removed before it dies.
    std::vector<NotificationListener*> mListeners;
};

class EngineNotificationDispatcher : public NotificationDispatcher,
                                     public Singleton<EngineNotificationDispatcher> {
public:
    static void create();
    static void destroy();
};

}  // namespace TK
